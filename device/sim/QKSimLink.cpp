/*
 * Forwards the device object's link calls to the simulator; frames sent while it is inactive are
 * dropped.
 */
#include "sim/QKSimLink.h"

#include "sim/QKSimulator.h"

bool TQKSimLink::LinkOpen() const
{
    return FSim.Active();
}

void TQKSimLink::Send(const QByteArray& Frame)
{
    if (FSim.Active())
        FSim.Send(Frame);
}

QByteArray TQKSimLink::Receive()
{
    QByteArray Reply;
    FSim.Receive(Reply);
    return Reply;
}

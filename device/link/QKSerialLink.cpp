#include "link/QKSerialLink.h"

#include "link/QKSerial.h"

#include <QtDebug>
#include <exception>

bool TQKSerialLink::LinkOpen() const
{
    return FSerial.PortOpen();
}

void TQKSerialLink::Send(const QByteArray& Frame)
{
    FSerial.Send(Frame);
}

QByteArray TQKSerialLink::Receive()
{
    try {
        return FSerial.ReadAll();
    } catch (const std::exception& E) {
        qWarning().noquote() << "instrument link:" << E.what();
        return {};
    }
}

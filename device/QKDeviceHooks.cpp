// Default bodies of the device operations that the session, log, sample
// processing, comments and simulator code provide. Each of those replaces its
// default here with its own definition.

#include "QKDevice.h"

void TQKDevice::FlushLog() {}

bool TQKDevice::LogOpen() const
{
    return false;
}

QByteArray TQKDevice::ReplayReply(const QByteArray& Payload)
{
    Q_UNUSED(Payload);
    return {};
}

void TQKDevice::NewComment() {}

void TQKDevice::ApplySimFile(const QString& FileName)
{
    Q_UNUSED(FileName);
}

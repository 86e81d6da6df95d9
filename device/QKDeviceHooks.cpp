// Default bodies of the device operations that the session, log, sample
// processing, comments and simulator code provide. Each of those replaces its
// default here with its own definition.

#include "QKDevice.h"

void TQKDevice::SerialTransmitError(const QByteArray& Frame)
{
    DebugLog(QStringLiteral("SerialTransmitError ") + BytesToDump(Frame));
}

void TQKDevice::ConnectUntilConfigured() {}

void TQKDevice::ProcessDataFrame(const QByteArray& Payload)
{
    Q_UNUSED(Payload);
}


/*
 * Connects the read-out to the device object by plain forwarding, so a read-out uses the device's
 * own connection state, record size and last reply.
 */
#include "readout/QKDeviceReadoutHost.h"

#include "QKDevice.h"

#include <QCoreApplication>

int TQKDeviceReadoutHost::SendCommand(const QByteArray& Payload)
{
    return Device.SendCommand(Payload);
}

QByteArray TQKDeviceReadoutHost::LastReply() const
{
    // Returned by value: the caller's copy stays as it is when a later command replaces the
    // device's reply.
    return Device.LastReply;
}

bool TQKDeviceReadoutHost::DeviceConnected() const
{
    return Device.DeviceConnected;
}

int TQKDeviceReadoutHost::RecordSize() const
{
    return Device.RecordSize;
}

bool TQKDeviceReadoutHost::WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime)
{
    return Device.WriteOfflineLog(MemoryData, StartTime);
}

bool TQKDeviceReadoutHost::WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes,
                                                     const QByteArray& MemoryData, TDateTime StartTime)
{
    return Device.WriteOfflineLogWithConfig(CoefficientBytes, MemoryData, StartTime);
}

bool TQKDeviceReadoutHost::OfflineLogExists(const QString& TimeText) const
{
    return Device.OfflineLogExists(TimeText);
}

void TQKDeviceReadoutHost::ProcessMessages()
{
    // Runs the pending events of the calling thread, so their handlers can run in the middle of a
    // read.
    QCoreApplication::processEvents();
}

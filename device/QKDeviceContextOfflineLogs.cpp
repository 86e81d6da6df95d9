// What the memory dialogs ask of the device object.

#include "QKDevice.h"
#include "QKDeviceContextAdapter.h"

int TQKDeviceContextAdapter::RecordSize() const
{
    return D.RecordSize;
}

int TQKDeviceContextAdapter::CountCoefficients() const
{
    return D.CountCoefficients();
}

bool TQKDeviceContextAdapter::WriteOfflineLog(const QByteArray& MemoryData, TDateTime StartTime)
{
    return D.WriteOfflineLog(MemoryData, StartTime);
}

bool TQKDeviceContextAdapter::WriteOfflineLogWithConfig(const QByteArray& CoefficientBytes,
                                                        const QByteArray& MemoryData, TDateTime StartTime)
{
    return D.WriteOfflineLogWithConfig(CoefficientBytes, MemoryData, StartTime);
}

bool TQKDeviceContextAdapter::OfflineLogExists(const QString& TimeText) const
{
    return D.OfflineLogExists(TimeText);
}

// What the programming dialogs ask of the device object.

#include "QKDevice.h"
#include "QKDeviceContextAdapter.h"
#include "core/QKDeviceTypes.h"
#include "files/QKLogNames.h"

QString TQKDeviceContextAdapter::LogFolder() const
{
    // Before the first log of a connection the instrument's online folder.
    if (D.LogFolder.isEmpty())
        return QKLogNames::OnlineFolder(D.DataFolder, D.DeviceName, D.IdentNo);
    return D.LogFolder;
}

QString TQKDeviceContextAdapter::LogFileName() const
{
    return D.LogFileName;
}

QString TQKDeviceContextAdapter::DeviceName() const
{
    return D.DeviceName;
}

QString TQKDeviceContextAdapter::DeviceLongName() const
{
    return DeviceTypeRow(D.DeviceType).LongName;
}

bool TQKDeviceContextAdapter::PrintSchedule(int RowCount)
{
    // No report layer to print with yet.
    return false;
}

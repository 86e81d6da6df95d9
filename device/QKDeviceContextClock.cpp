// The device's clock offset as the clock component 105 sets it.
#include "QKDeviceContextAdapter.h"

#include "QKDevice.h"

TDateTime TQKDeviceContextAdapter::DeviceClockOffset() const
{
    return D.DeviceClockOffset;
}

void TQKDeviceContextAdapter::SetDeviceClockOffset(TDateTime Offset)
{
    D.DeviceClockOffset = Offset;
}

#pragma once
// The difference between the computer's clock and the instrument's, which the
// recorded start times use. Kept by the device; set by the clock component
// 105 when it reads the instrument clock. The device object implements it
// beside the device context; the types find it with a dynamic_cast.

#include "core/QKFunctions.h"

class TQKDeviceClockIntf
{
  public:
    virtual ~TQKDeviceClockIntf() = default;
    // Computer time minus instrument time, in days.
    virtual TDateTime DeviceClockOffset() const = 0;
    virtual void SetDeviceClockOffset(TDateTime Offset) = 0;
};

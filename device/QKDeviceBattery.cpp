// The battery voltage of every sample and the level estimated from it, shown
// on the battery component.

#include "QKDevice.h"

void TQKDevice::ShowBattery(quint8 VoltageByte, bool DeviceOn)
{
    const bool Estimates = !DeviceOn && Battery.EstimatorEnabled && TotalCurrent > 0 &&
                           VoltageByte >= TQKBatteryEstimator::MinEstimateByte &&
                           VoltageByte <= TQKBatteryEstimator::MaxEstimateByte;
    BatteryDisplay = Battery.ShowBattery(VoltageByte, DeviceOn, TotalCurrent);
    if (Estimates && DebugActive())
        DebugLog(Battery.DebugLine(VoltageByte));
    if (OnBatteryDisplay)
        OnBatteryDisplay(BatteryDisplay);
}

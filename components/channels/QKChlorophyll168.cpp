/*
 * Sets up channel 168 and converts its raw values; gaps keep their value, but still reach the base
 * calibration.
 */
#include "channels/QKChlorophyll168.h"

#include "formulas/QKFluorometerFormulas.h"

TQK168::TQK168(TQKDeviceContext& Device) : TQKSensorChannel(Device, 168)
{
    ConstructAsSensor();
}

void TQK168::Calibrate(int Sample)
{
    if (IsMeasurement(Sample))
        StoreValue(Sample, Chlorophyll168Value(Raw1Of(Sample), Coefs(), DefaultYMin, DefaultYMax));
    TQKDevCompMonitoring::Calibrate(Sample);
}

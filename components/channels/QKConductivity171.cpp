/*
 * Handles two conductivity channels: 171 converts its own raw value, while 32799 computes specific
 * conductance from the linked conductivity and temperature channels. Both store a value only for a
 * measurement and then pass the sample to the base calibration.
 */
#include "channels/QKConductivity171.h"

#include "formulas/QKConductivityFormulas.h"
#include "formulas/QKTemperatureFormulas.h"

TQK171::TQK171(TQKDeviceContext& Device) : TQKSensorChannel(Device, 171)
{
    if (QueryInformation()) {
        // The default follows the full scale, so it is set after the query and before
        // ReadDecimals.
        DefaultDecimals = quint8(ConductivityDefaultDecimals(FullScale[0]));
        ReadDecimals();
    }
    // The coefficients are asked for whatever the information query gave.
    for (int I = 0; I < TotalCoefficients(); ++I)
        QueryCoefficient(I);
    LoadChannelSettings();
}

void TQK171::Calibrate(int Sample)
{
    if (IsMeasurement(Sample))
        StoreValue(Sample, Conductivity171Value(Raw1Of(Sample), Coefs(), DefaultYMin, DefaultYMax));
    TQKDevCompMonitoring::Calibrate(Sample);
}

void TQK32799::DecodeData(const QByteArray& /*Data*/)
{
    // A computed channel has no bytes in the frame, so the data is ignored and only a sample is
    // appended.
    FinishSample(AppendSample());
}

void TQK32799::Calibrate(int Sample)
{
    if (IsMeasurement(Sample))
        StoreValue(Sample, SpecificConductanceValue(LinkedValue(TCompLink::Conductivity, Sample),
                                                    LinkedValue(TCompLink::Temperature, Sample)));
    TQKDevCompMonitoring::Calibrate(Sample);
}

void TQK32799::InitFromInputs()
{
    // The range is copied once, so the linked channel must already have its own; without a link
    // the present values stay.
    if (const TQKDevCompMonitoring* C = LinkedChannel(TCompLink::Conductivity)) {
        RangeMin[0] = C->RangeMin[0];
        FullScale[0] = C->FullScale[0];
        DefaultDecimals = C->DefaultDecimals;
    }
    ReadDecimals();
    LoadChannelSettings();
}

std::vector<QString> TQK32799::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    return {LinkedValueText(TCompLink::Conductivity, Cursor),
            LinkedValueText(TCompLink::Temperature, Cursor)};
}

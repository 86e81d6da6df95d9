/*
 * Turns the raw word of an electrochemical sensor into its physical value, sample by sample. Each
 * Calibrate skips gaps, passes the raw word, the coefficients and, except for 112, the linked
 * values of the same sample to a formula, stores the result and then hands the sample to the base
 * Calibrate. For the dialog, RawLabelTexts gathers the inputs at the cursor sample.
 */
#include "channels/QKElectrodeChannels.h"

#include "formulas/QKOxygenSensorFormulas.h"
#include "formulas/QKPhFormulas.h"

namespace {
const QString VoltageFormat = QStringLiteral("0.0000");
} // namespace

TQK112::TQK112(TQKDeviceContext& Device) : TQKSensorChannel(Device, 112)
{
    ConstructAsSensor();
}

void TQK112::Calibrate(int Sample)
{
    // A gap or an index outside the list stores nothing, yet the base Calibrate below still runs
    // for it.
    if (IsMeasurement(Sample))
        StoreValue(Sample, OxyguardValue(Raw1Of(Sample), Coefs()));
    TQKDevCompMonitoring::Calibrate(Sample);
}

TQK113::TQK113(TQKDeviceContext& Device) : TQKSensorChannel(Device, 113)
{
    ConstructAsSensor();
}

void TQK113::Calibrate(int Sample)
{
    // The temperature goes in as an optional: it is empty without a linked channel or without that
    // sample, and the formula has to deal with that.
    if (IsMeasurement(Sample))
        StoreValue(Sample, OxyAmtValue(Raw1Of(Sample), Coefs(), LinkedValue(TCompLink::Temperature, Sample)));
    TQKDevCompMonitoring::Calibrate(Sample);
}

double TQK113::GetCurrentTemperature() const
{
    // ValueOf refuses an index below 1, so an empty list gives 0 here, just like a missing
    // channel.
    return LinkedValue(TCompLink::Temperature, Device.SampleCount()).value_or(0.0);
}

TQK114::TQK114(TQKDeviceContext& Device) : TQKSensorChannel(Device, 114)
{
    ConstructAsSensor();
}

void TQK114::Calibrate(int Sample)
{
    if (IsMeasurement(Sample))
        StoreValue(Sample,
                   OxyAmtPressureValue(Raw1Of(Sample), Coefs(), LinkedValue(TCompLink::Temperature, Sample),
                                       LinkedValue(TCompLink::Pressure, Sample)));
    TQKDevCompMonitoring::Calibrate(Sample);
}

double TQK114::GetCurrentTemperature() const
{
    return LinkedValue(TCompLink::Temperature, Device.SampleCount()).value_or(0.0);
}

TQK141::TQK141(TQKDeviceContext& Device) : TQKSensorChannel(Device, 141)
{
    ConstructAsSensor();
}

void TQK141::Calibrate(int Sample)
{
    if (IsMeasurement(Sample)) {
        const TPhResult R = PhValue(Raw1Of(Sample), Coefs(), LinkedValue(TCompLink::Temperature, Sample));
        // Kept as a member for the dialog. A gap does not reach this line and leaves the previous
        // voltage in place.
        ElectrodeVoltage = ZeroUnlessFinite(R.ElectrodeVoltage);
        StoreValue(Sample, R.Value);
    }
    TQKDevCompMonitoring::Calibrate(Sample);
}

std::vector<QString> TQK113::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    // The order is fixed: RefreshControllingForm writes the first text to laRaw1, the second to
    // laRaw2 and so on.
    return {FormatRaw(Cursor, 0), LinkedValueText(TCompLink::Temperature, Cursor),
            FormatFloatDot(VoltageFormat, ElectrodeSignal(Raw1Of(Cursor), Coefs()))};
}

std::vector<QString> TQK114::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    return {FormatRaw(Cursor, 0), LinkedValueText(TCompLink::Temperature, Cursor),
            LinkedValueText(TCompLink::Pressure, Cursor),
            FormatFloatDot(VoltageFormat, ElectrodeSignal(Raw1Of(Cursor), Coefs()))};
}

std::vector<QString> TQK141::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    return {FormatRaw(Cursor, 0), LinkedValueText(TCompLink::Temperature, Cursor),
            FormatFloatDot(VoltageFormat, ElectrodeVoltage)};
}

/*
 * Calculates the value of oxygen sensors that deliver their own temperature word. The shared
 * Calibrate gathers both raw words and the pressure, and the derived class's Compute applies the
 * formula of its type. The intermediate results S, X and T are members that each calculation
 * overwrites.
 */
#include "channels/QKOxygenSensors.h"

#include "core/QKFunctions.h"

namespace {
const QString IntermediateFormat = QStringLiteral("0.000");
} // namespace

TQKOxygenSensor::TQKOxygenSensor(TQKDeviceContext& Device, quint16 Type) : TQKSensorChannel(Device, Type)
{
    ConstructAsSensor();
}

void TQKOxygenSensor::Calibrate(int Sample)
{
    if (IsMeasurement(Sample)) {
        // Without a pressure channel the sensor assumes 0 dbar.
        const TChannelInput P = LinkedValue(TCompLink::Pressure, Sample).value_or(0.0);
        const TOxygenSensorResult R = Compute(Raw1Of(Sample), Raw2Of(Sample), P);
        // Each intermediate is made finite on its own, so one failed term does not blank the
        // others. A gap leaves all three unchanged.
        S = ZeroUnlessFinite(R.S);
        X = ZeroUnlessFinite(R.X);
        T = ZeroUnlessFinite(R.T);
        StoreValue(Sample, R.Value);
    }
    TQKDevCompMonitoring::Calibrate(Sample);
}

double TQKOxygenSensor::GetCursorValue() const
{
    return ValueOf(this, Device.CursorSample()).value_or(0.0);
}

void TQK164::GetCalibrationPoint(TOxygenCalPoint& Point) const
{
    const int Cursor = Device.CursorSample();
    Point.Pressure = LinkedValue(TCompLink::Pressure, Cursor).value_or(0.0);
    Point.S = S;
    Point.T = T;
    Point.Value = ValueOf(this, Cursor).value_or(0.0);
}

std::vector<QString> TQKOxygenSensor::RawLabelTexts() const
{
    const int Cursor = Device.CursorSample();
    return {FormatRaw(Cursor, 0),
            FormatRaw(Cursor, 1),
            LinkedValueText(TCompLink::Pressure, Cursor),
            FormatFloatDot(IntermediateFormat, S),
            FormatFloatDot(IntermediateFormat, X),
            FormatFloatDot(IntermediateFormat, T)};
}

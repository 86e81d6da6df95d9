#pragma once
// The oxygen sensors with their own temperature word: 144 and 154
// (saturation in % sat) and 164 (% of air saturation). Each sample carries
// the oxygen word (Raw1) and the temperature word (Raw2); the pressure of the
// same sample corrects the value.

#include "channels/QKSensorChannel.h"
#include "formulas/QKOxygenSensorFormulas.h"

// A calibration point of 164 as its dialog takes it.
struct TOxygenCalPoint
{
    double Pressure = 0.0; // the pressure channel's value at the cursor sample
    double S = 0.0;
    double T = 0.0;
    double Value = 0.0; // the sensor's own value at the cursor sample
};

class TQKOxygenSensor : public TQKSensorChannel
{
  public:
    TQKOxygenSensor(TQKDeviceContext& Device, quint16 Type);
    void Calibrate(int Sample) override;

    // The sensor's value at the device's cursor sample.
    double GetCursorValue() const;
    // T of the newest calculation.
    double GetSensorTemperature() const { return T; }
    // Both raw words, pressure, S, X, T.
    std::vector<QString> RawLabelTexts() const override;

    // Intermediate results of the newest calculation.
    double S = 0.0, X = 0.0, T = 0.0;

  protected:
    virtual TOxygenSensorResult Compute(quint16 OxygenRaw, quint16 TempRaw, TChannelInput P) const = 0;
};

class TQK144 : public TQKOxygenSensor
{
  public:
    explicit TQK144(TQKDeviceContext& Device) : TQKOxygenSensor(Device, 144) {}

  protected:
    TOxygenSensorResult Compute(quint16 OxygenRaw, quint16 TempRaw, TChannelInput P) const override
    {
        return Oxygen144Value(OxygenRaw, TempRaw, Coefs(), P);
    }
};

class TQK154 : public TQKOxygenSensor
{
  public:
    explicit TQK154(TQKDeviceContext& Device) : TQKOxygenSensor(Device, 154) {}

  protected:
    TOxygenSensorResult Compute(quint16 OxygenRaw, quint16 TempRaw, TChannelInput P) const override
    {
        return Oxygen154Value(OxygenRaw, TempRaw, Coefs(), P);
    }
};

class TQK164 : public TQKOxygenSensor
{
  public:
    // c10 is the air pressure in hPa.
    static constexpr int AirPressureCoef = 10;

    explicit TQK164(TQKDeviceContext& Device) : TQKOxygenSensor(Device, 164) {}
    void GetCalibrationPoint(TOxygenCalPoint& Point) const;
    // T of a sample's calculation (0 outside the list).
    double SensorTemperatureOf(int Sample) const
    {
        return ZeroUnlessFinite(Oxygen164Temperature(Raw2Of(Sample), Coefs()));
    }
    double AirPressureHpa() const { return Coefficients[AirPressureCoef]; }

  protected:
    TOxygenSensorResult Compute(quint16 OxygenRaw, quint16 TempRaw, TChannelInput P) const override
    {
        return Oxygen164Value(OxygenRaw, TempRaw, Coefs(), P);
    }
};

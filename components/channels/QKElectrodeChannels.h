#pragma once
// The electrochemical channels: the oxygen sensors 112 (Oxyguard), 113 and
// 114 (AMT) and the pH electrode 141. Their raw word becomes an electrode
// voltage and then, with the temperature (114: and the pressure) of the same
// sample, the physical value.

#include "channels/QKSensorChannel.h"

class TQK112 : public TQKSensorChannel
{
  public:
    explicit TQK112(TQKDeviceContext& Device);
    void Calibrate(int Sample) override;
};

class TQK113 : public TQKSensorChannel
{
  public:
    explicit TQK113(TQKDeviceContext& Device);
    void Calibrate(int Sample) override;
    // The temperature channel's value at the newest sample (0 without it).
    double GetCurrentTemperature() const;
    // Raw word, temperature, U.
    std::vector<QString> RawLabelTexts() const override;
};

class TQK114 : public TQKSensorChannel
{
  public:
    explicit TQK114(TQKDeviceContext& Device);
    void Calibrate(int Sample) override;
    double GetCurrentTemperature() const;
    // Raw word, temperature, pressure, U.
    std::vector<QString> RawLabelTexts() const override;
};

class TQK141 : public TQKSensorChannel
{
  public:
    explicit TQK141(TQKDeviceContext& Device);
    void Calibrate(int Sample) override;
    double GetElectrodeVoltage() const { return ElectrodeVoltage; }
    // Raw word, temperature, ElectrodeVoltage.
    std::vector<QString> RawLabelTexts() const override;

    // U of the most recently calibrated sample.
    double ElectrodeVoltage = 0.0;
};

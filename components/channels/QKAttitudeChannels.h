#pragma once
// The altimeter 147, the inclinometer 151 (pitch) and its computed roll
// channel 32792, which shows the inclinometer's second word with the pitch
// channel's roll coefficients.

#include "channels/QKSensorChannel.h"

class TQK147 : public TQKSensorChannel
{
  public:
    explicit TQK147(TQKDeviceContext& Device);
    void Calibrate(int Sample) override;
};

// An angle channel shows its clamped values (+-61) as "---".
QString FormatAngleValue(const TQKDevCompMonitoring& Channel, int Sample);

class TQK151 : public TQKSensorChannel
{
  public:
    static constexpr int PitchZeroCoef = 0;
    static constexpr int RollZeroCoef = 2;

    explicit TQK151(TQKDeviceContext& Device);
    void Calibrate(int Sample) override;
    // On a configuration change the instrument may hold new zero points.
    void HandleStatus(const QByteArray& Data) override;
    QString FormatValue(int Sample) const override { return FormatAngleValue(*this, Sample); }
    // The pitch and roll raw words.
    std::vector<QString> RawLabelTexts() const override;

  private:
    // Reads a zero coefficient again; true when it changed.
    bool ReReadZero(int Index);
};

class TQK32792 : public TQKLinkedChannel
{
  public:
    explicit TQK32792(TQKDeviceContext& Device);
    // Copies the pitch channel's roll word of the same sample.
    void DecodeData(const QByteArray& Data) override;
    void Calibrate(int Sample) override;
    QString FormatValue(int Sample) const override { return FormatAngleValue(*this, Sample); }
    // The pitch channel's pitch and roll raw words.
    std::vector<QString> RawLabelTexts() const override;
};

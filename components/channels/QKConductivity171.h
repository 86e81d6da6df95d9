#pragma once
// The newer conductivity sensor 171 (a cubic of its raw word) and the
// computed specific conductance 32799 (conductivity referred to 25 °C).

#include "channels/QKSensorChannel.h"

class TQK171 : public TQKSensorChannel
{
  public:
    explicit TQK171(TQKDeviceContext& Device);
    void Calibrate(int Sample) override;
};

class TQK32799 : public TQKLinkedChannel
{
  public:
    explicit TQK32799(TQKDeviceContext& Device) : TQKLinkedChannel(Device, 32799) {}
    void DecodeData(const QByteArray& Data) override;
    void Calibrate(int Sample) override;
    bool BlankWhileDeferred() const override { return true; }
    // Range and default decimals of the conductivity channel.
    void InitFromInputs() override;
    // Conductivity and temperature.
    std::vector<QString> RawLabelTexts() const override;
};

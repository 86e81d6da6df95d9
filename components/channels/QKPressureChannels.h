#pragma once
// The pressure sensor 106, 131, 135: a pressure word and the sensor's own
// temperature word become a pressure in dbar. The device registers it as its
// pressure component; in the pressure graph it is the chart's left axis, and
// every new value goes to the serial pressure output.

#include "channels/QKChannelType.h"

class TQKPressureChannel : public TQKChannelType
{
  public:
    // Device type whose replayed files disable the row of 106.
    static constexpr quint16 InjectionSamplerDeviceType = 15;
    // The axis range in hundredths sizes the pressure graph's scroll bar.
    static constexpr double ScrollStepsPerDbar = 100.0;
    // "Invert Line" in the channel's popup menu.
    static constexpr int InvertLineItem = 1;

    TQKPressureChannel(TQKDeviceContext& Device, quint16 Type);

    bool QueryConfiguration() override { return RequeryInfoAndCoefficients(); }
    void DecodeData(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    void Calibrate(int Sample) override;
    void SelectChannel() override;
    void SetGraphColor(TColor Color) override;
    bool InGraphView() const override;
    void SetLineInverted(bool I) override;
    void ApplyAxisRange() override;
    void CreatePressureGraphSeries() override {}

  private:
    void SendToPressureOut(int Sample);
};

class TQK106 : public TQKPressureChannel
{
  public:
    explicit TQK106(TQKDeviceContext& Device);
};

class TQK131 : public TQKPressureChannel
{
  public:
    explicit TQK131(TQKDeviceContext& Device) : TQKPressureChannel(Device, 131) {}
};

class TQK135 : public TQKPressureChannel
{
  public:
    explicit TQK135(TQKDeviceContext& Device) : TQKPressureChannel(Device, 135) {}
};

// The types the assembly registers as the device's pressure component.
inline bool IsPressureType(quint16 Type)
{
    return Type == 106 || Type == 131 || Type == 135;
}

#pragma once
// The seawater channels the program adds when the instrument carries
// temperature, conductivity and pressure: practical salinity (32768), sound
// velocity (32769) and in-situ density (32770).

#include "computed/QKComputedChannel.h"

class TQKSeawaterChannel : public TQKComputedChannel
{
  public:
    void RefreshControllingForm() override;

    TQKDevCompMonitoring* PressureComp() const { return LinkedChannel(TCompLink::Pressure); }
    TQKDevCompMonitoring* TemperatureComp() const { return LinkedChannel(TCompLink::Temperature); }
    TQKDevCompMonitoring* ConductivityComp() const { return LinkedChannel(TCompLink::Conductivity); }
    TQKDevCompMonitoring* SalinityComp() const { return LinkedChannel(TCompLink::Salinity); }

  protected:
    TQKSeawaterChannel(TQKDeviceContext& Device, quint16 Type, std::initializer_list<TCompLink> Links);
    // The conductivity range's end (0 without the input): sets the decimals.
    double ConductivityFullScale() const;
    // The input shown in the dialog's third label.
    virtual TQKDevCompMonitoring* ThirdInput() const { return SalinityComp(); }
};

class TQK32768 : public TQKSeawaterChannel
{
  public:
    explicit TQK32768(TQKDeviceContext& Device);
    // The range from the inputs' ranges, the decimals, the axis settings.
    void InitFromInputs() override;

  protected:
    double ComputeValue(int Sample) const override;
    TQKDevCompMonitoring* ThirdInput() const override { return ConductivityComp(); }
};

class TQK32769 : public TQKSeawaterChannel
{
  public:
    explicit TQK32769(TQKDeviceContext& Device);
    void InitFromInputs() override;

  protected:
    double ComputeValue(int Sample) const override;
};

class TQK32770 : public TQKSeawaterChannel
{
  public:
    explicit TQK32770(TQKDeviceContext& Device);
    void InitFromInputs() override;

  protected:
    double ComputeValue(int Sample) const override;
};

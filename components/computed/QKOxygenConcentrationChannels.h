#pragma once
// The computed oxygen channels: a saturation of an oxygen sensor turned into
// a concentration in ml/l or mg/l, and the second channel of each pair, which
// converts the first one's value into the other unit. Pairs: 32773/32774 on
// 112, 32775/32776 on 113, 32777/32778 on 114, 32789/32790 on 144,
// 32793/32794 on 154, 32796/32797 on 164. A missing input stores 0.

#include "channels/QKLinkedChannel.h"

class TQKOxygenComputedChannel : public TQKLinkedChannel
{
  public:
    TQKOxygenComputedChannel(TQKDeviceContext& Device, quint16 Type);
    void DecodeData(const QByteArray& Data) override;
    void Calibrate(int Sample) override;
    bool BlankWhileDeferred() const override { return true; }
    void InitFromInputs() override;

  protected:
    // The channel's value for a sample.
    virtual double Compute(int Sample) = 0;
    // The channel's formula at the ends of its inputs' ranges (before rounding).
    virtual double RangeEnd(bool Full) = 0;
    // RangeMin or FullScale of a linked channel, empty without it.
    TChannelInput LinkedRangeEnd(TCompLink Link, bool Full) const;
};

// 32773 (on 112) and 32777 (on 114): Weiss solubility x saturation, ml/l,
// with the temperature channel.
class TQKWeissOxygenChannel : public TQKOxygenComputedChannel
{
  public:
    using TQKOxygenComputedChannel::TQKOxygenComputedChannel;

    // Source value, temperature, salinity.
    std::vector<QString> RawLabelTexts() const override;

  protected:
    double Compute(int Sample) override;
    double RangeEnd(bool Full) override;
};

class TQK32773 : public TQKWeissOxygenChannel
{
  public:
    explicit TQK32773(TQKDeviceContext& Device) : TQKWeissOxygenChannel(Device, 32773) {}
};

class TQK32777 : public TQKWeissOxygenChannel
{
  public:
    explicit TQK32777(TQKDeviceContext& Device) : TQKWeissOxygenChannel(Device, 32777) {}
};

// 32775 (on 113): the saturation again from 113's raw word and coefficients
// with a fixed air pressure, then mg/l.
class TQK32775 : public TQKOxygenComputedChannel
{
  public:
    explicit TQK32775(TQKDeviceContext& Device) : TQKOxygenComputedChannel(Device, 32775) {}
    // 113's raw word, temperature, Sig.
    std::vector<QString> RawLabelTexts() const override;

  protected:
    double Compute(int Sample) override;
    double RangeEnd(bool Full) override;
};

// 32789 (on 144) and 32793 (on 154): the temperature from the sensor's own
// temperature word of the same sample.
class TQKSensorTemperatureOxygenChannel : public TQKOxygenComputedChannel
{
  public:
    using TQKOxygenComputedChannel::TQKOxygenComputedChannel;
    // The temperature of the newest calculation, for the dialog.
    double LastTemperature = 0.0;
    // Sensor value, LastTemperature, salinity.
    std::vector<QString> RawLabelTexts() const override;

  protected:
    double Compute(int Sample) override;
    double RangeEnd(bool Full) override;
    virtual double SensorTemperature(quint16 TempRaw, TCoefficients C) const = 0;
};

class TQK32789 : public TQKSensorTemperatureOxygenChannel
{
  public:
    explicit TQK32789(TQKDeviceContext& Device) : TQKSensorTemperatureOxygenChannel(Device, 32789) {}

  protected:
    double SensorTemperature(quint16 TempRaw, TCoefficients C) const override;
};

class TQK32793 : public TQKSensorTemperatureOxygenChannel
{
  public:
    explicit TQK32793(TQKDeviceContext& Device) : TQKSensorTemperatureOxygenChannel(Device, 32793) {}

  protected:
    double SensorTemperature(quint16 TempRaw, TCoefficients C) const override;
};

// 32796 (on 164): Benson and Krause in mg/l with the sensor's T and air
// pressure.
class TQK32796 : public TQKOxygenComputedChannel
{
  public:
    explicit TQK32796(TQKDeviceContext& Device) : TQKOxygenComputedChannel(Device, 32796) {}
    // T + 273.15 of the newest calculation, for the dialog.
    double LastKelvin = 0.0;
    // Sensor value, LastKelvin, salinity.
    std::vector<QString> RawLabelTexts() const override;

  protected:
    double Compute(int Sample) override;
    double RangeEnd(bool Full) override;
};

// The second channel of a pair: the first one's stored value in the other unit.
class TQKOxygenUnitChannel : public TQKOxygenComputedChannel
{
  public:
    TQKOxygenUnitChannel(TQKDeviceContext& Device, quint16 Type, bool ToMgPerL)
        : TQKOxygenComputedChannel(Device, Type), FToMgPerL(ToMgPerL)
    {
    }
    // The first channel's value.
    std::vector<QString> RawLabelTexts() const override
    {
        return {LinkedValueText(TCompLink::Source, Device.CursorSample())};
    }

  protected:
    double Compute(int Sample) override;
    double RangeEnd(bool Full) override;

  private:
    double Convert(TChannelInput O) const;
    bool FToMgPerL;
};

class TQK32774 : public TQKOxygenUnitChannel
{
  public:
    explicit TQK32774(TQKDeviceContext& Device) : TQKOxygenUnitChannel(Device, 32774, true) {}
};

class TQK32776 : public TQKOxygenUnitChannel
{
  public:
    explicit TQK32776(TQKDeviceContext& Device) : TQKOxygenUnitChannel(Device, 32776, false) {}
};

class TQK32778 : public TQKOxygenUnitChannel
{
  public:
    explicit TQK32778(TQKDeviceContext& Device) : TQKOxygenUnitChannel(Device, 32778, true) {}
};

class TQK32790 : public TQKOxygenUnitChannel
{
  public:
    explicit TQK32790(TQKDeviceContext& Device) : TQKOxygenUnitChannel(Device, 32790, true) {}
};

class TQK32794 : public TQKOxygenUnitChannel
{
  public:
    explicit TQK32794(TQKDeviceContext& Device) : TQKOxygenUnitChannel(Device, 32794, true) {}
};

class TQK32797 : public TQKOxygenUnitChannel
{
  public:
    explicit TQK32797(TQKDeviceContext& Device) : TQKOxygenUnitChannel(Device, 32797, false) {}
};

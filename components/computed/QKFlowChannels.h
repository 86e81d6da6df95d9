#pragma once
// Computed channels of the flow meters and of the limnic pressure sensors:
// "Flow in" (32771) of a volume channel 107 or 108, "Flow 1" (32780) and
// "Flow 2" (32781) of the volume channels 134 and 136, "Flow ratio" (32772)
// of two flows, and "Limnic depth" of a pressure channel 135 (32779) or 131
// (32788).

#include "computed/QKComputedChannel.h"

class TQKFlowSpeedChannel : public TQKComputedChannel
{
  public:
    void RefreshControllingForm() override;
    TQKDevCompMonitoring* SourceComp() const { return LinkedChannel(TCompLink::Source); }

  protected:
    TQKFlowSpeedChannel(TQKDeviceContext& Device, quint16 Type);
};

// Keeps its own copy of the volume channel's flow byte, so it is recomputed
// from what it copied while decoding.
class TQK32771 : public TQKFlowSpeedChannel
{
  public:
    explicit TQK32771(TQKDeviceContext& Device) : TQKFlowSpeedChannel(Device, 32771) {}
    void DecodeData(const QByteArray& Data) override;
    bool BlankWhileDeferred() const override { return false; }

  protected:
    double ComputeValue(int Sample) const override;
};

// Read from the volume channel's own raw values at every calculation.
class TQK32780 : public TQKFlowSpeedChannel
{
  public:
    explicit TQK32780(TQKDeviceContext& Device) : TQKFlowSpeedChannel(Device, 32780) {}

  protected:
    double ComputeValue(int Sample) const override;
};

class TQK32781 : public TQKFlowSpeedChannel
{
  public:
    explicit TQK32781(TQKDeviceContext& Device) : TQKFlowSpeedChannel(Device, 32781) {}

  protected:
    double ComputeValue(int Sample) const override;
};

class TQK32772 : public TQKComputedChannel
{
  public:
    explicit TQK32772(TQKDeviceContext& Device);
    void RefreshControllingForm() override;
    TQKDevCompMonitoring* SourceComp() const { return LinkedChannel(TCompLink::Source); }
    TQKDevCompMonitoring* DivisorComp() const { return LinkedChannel(TCompLink::Divisor); }

  protected:
    double ComputeValue(int Sample) const override;
};

class TQKLimnicDepthChannel : public TQKComputedChannel
{
  public:
    // Range and decimals from the pressure channel (dbar range as metres).
    void InitFromInputs() override;
    void RefreshControllingForm() override;
    TQKDevCompMonitoring* PressureComp() const { return LinkedChannel(TCompLink::Pressure); }

  protected:
    TQKLimnicDepthChannel(TQKDeviceContext& Device, quint16 Type);
    double ComputeValue(int Sample) const override;
};

class TQK32779 : public TQKLimnicDepthChannel
{
  public:
    explicit TQK32779(TQKDeviceContext& Device) : TQKLimnicDepthChannel(Device, 32779) {}
};

class TQK32788 : public TQKLimnicDepthChannel
{
  public:
    explicit TQK32788(TQKDeviceContext& Device) : TQKLimnicDepthChannel(Device, 32788) {}
};

#pragma once
// The flow meters of plankton nets: the volume channels 107, 108 ("Volume"),
// 134 ("Volume 1") and 136 ("Volume 2") with a flow byte and a 16-bit volume
// counter scaled by the net's opening area, and the flow-out channel 109.

#include "channels/QKChannelType.h"
#include "comp/QKLinkedComponent.h"

class TQKVolumeChannel : public TQKChannelType, public TQKLinkedComponent
{
  public:
    bool QueryConfiguration() override;
    void DecodeData(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    void Calibrate(int Sample) override;
    // Settles the scaling from coefficient 0 first.
    void LoadChannelSettings() override;

    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

    // After the dialog changed coefficient 0: the scaling and the axis follow;
    // stored samples keep their values.
    void ApplyVolumeSettings();
    void ApplyVolumeScaling();

    // m³ per counter step; 0 until the scaling is settled.
    float VolumeFactor = 0.0f;
    // The computed flow channel made from this one.
    TQKDevComp* DerivedComp = nullptr;
    // The "Reset Volume" button acting on this channel (not 107).
    TQKDevComp* ResetVolumeButton = nullptr;

  protected:
    // With InfoRequired (134, 136) a failed information query ends the
    // configuration: no coefficient, no channel settings.
    TQKVolumeChannel(TQKDeviceContext& Device, quint16 Type, bool InfoRequired);
};

class TQK107 : public TQKVolumeChannel
{
  public:
    explicit TQK107(TQKDeviceContext& Device) : TQKVolumeChannel(Device, 107, false) {}
};

class TQK108 : public TQKVolumeChannel
{
  public:
    explicit TQK108(TQKDeviceContext& Device) : TQKVolumeChannel(Device, 108, false) {}
};

class TQK134 : public TQKVolumeChannel
{
  public:
    explicit TQK134(TQKDeviceContext& Device) : TQKVolumeChannel(Device, 134, true) {}
};

class TQK136 : public TQKVolumeChannel
{
  public:
    explicit TQK136(TQKDeviceContext& Device) : TQKVolumeChannel(Device, 136, true) {}
};

class TQK109 : public TQKChannelType
{
  public:
    explicit TQK109(TQKDeviceContext& Device);

    bool QueryConfiguration() override { return SendInfoQuery(); }
    void DecodeData(const QByteArray& Data) override;
    void RefreshControllingForm() override;
    void Calibrate(int Sample) override;
};

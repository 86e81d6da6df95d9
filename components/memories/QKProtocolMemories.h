#pragma once
// The protocol memories of the samplers: 140 and 155 of the ZOV water sampler
// (linked to its filling component; the depth programming has them fetch the
// new records when its program has ended) and 156 of the TOVR sampler
// (linked to its sampler settings; its dialog follows the device's status
// flags). The information reply holds three words that nothing uses.

#include "comp/QKDevCompControlling.h"
#include "comp/QKLinkedComponent.h"
#include "memories/QKProtocolMemoryTarget.h"

#include <array>

class TQKProtocolMemoryForm;

class TQKProtocolMemory : public TQKDevCompControlling
{
  public:
    // Information reply: three 16-bit words at 4, 6 and 8.
    static constexpr int InfoWordPos[3] = {4, 6, 8};

    bool QueryConfiguration() override;

    std::array<quint16, 3> InfoWords{};

  protected:
    TQKProtocolMemory(TQKDeviceContext& Device, quint16 Type);
    // Reads the information reply; called by the concrete constructors after
    // their own start-up steps.
    void ReadInfo();
    TQKProtocolMemoryForm* Dialog() const;
    bool DialogTalk() const { return Device.ControllingMode() && Selected; }
};

// 140, 155: the water sampler's protocol memories.
class TQKSamplerProtocolMemory : public TQKProtocolMemory,
                                 public TQKProtocolMemoryTarget,
                                 public TQKLinkedComponent
{
  public:
    static constexpr quint16 FillingType = 130;

    // The frames and the cursor tell this memory nothing.
    void HandleStatus(const QByteArray&) override {}
    void RefreshControllingForm() override {}
    // The dialog's GetMissingFilesFromMem when this memory is selected.
    void FetchNewRecords() override;

    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

    TQKDevComp* FillingComp = nullptr;

  protected:
    TQKSamplerProtocolMemory(TQKDeviceContext& Device, quint16 Type);
};

class TQK140 : public TQKSamplerProtocolMemory
{
  public:
    explicit TQK140(TQKDeviceContext& Device) : TQKSamplerProtocolMemory(Device, 140) {}
};

class TQK155 : public TQKSamplerProtocolMemory
{
  public:
    explicit TQK155(TQKDeviceContext& Device) : TQKSamplerProtocolMemory(Device, 155) {}
};

// 156: the TOVR sampler's protocol memory (device type 15).
class TQK156 : public TQKProtocolMemory, public TQKLinkedComponent
{
  public:
    static constexpr quint16 InjectionSamplerDeviceType = 15;
    static constexpr quint16 SamplerSettingsType = 162;

    explicit TQK156(TQKDeviceContext& Device);

    // The dialog's StatusChanged with the device's status flags, in
    // controlling mode when selected.
    void StatusFlagsChanged(quint8 OldFlags) override;

    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

    TQKDevComp* SamplerSettingsComp = nullptr;
};

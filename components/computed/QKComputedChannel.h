#pragma once
// A channel computed by the program from other channels of the same device:
// every sample it computes one value from its inputs' values of that sample.
// It sends no instrument command; its inputs stand before it in the device's
// channel list, so they have decoded the sample first.

#include "channels/QKChannelType.h"
#include "comp/QKLinkedComponent.h"

#include <array>
#include <vector>

class TQKComputedChannel : public TQKChannelType, public TQKLinkedComponent
{
  public:
    // Nothing to ask the instrument: the configuration never changes.
    bool QueryConfiguration() override { return true; }
    void RebuildCalibrationRecords() override {}
    // The per-sample cycle: append, calculate, show, refresh the dialog.
    void DecodeData(const QByteArray& Data) override;
    // Computes the sample's value from the inputs (0 without them), then the
    // base's averaging.
    void Calibrate(int Sample) override;
    bool BlankWhileDeferred() const override { return true; }

    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

  protected:
    TQKComputedChannel(TQKDeviceContext& Device, quint16 Type, std::initializer_list<TCompLink> Links);
    // The value of sample n from the inputs' values of sample n.
    virtual double ComputeValue(int Sample) const = 0;
    // A link as a channel (null when unset or not a channel).
    TQKDevCompMonitoring* LinkedChannel(TCompLink Link) const { return FChannels[size_t(Link)]; }
    // The type's fixed range from the table.
    void SetTableRange();
    // "AnzStellen" with the default, then the axis settings.
    void FinishSettings();

  private:
    std::vector<TCompLink> FKinds; // the kinds of link the type has
    // The targets by kind, as channels: every sample reads its inputs through them.
    std::array<TQKDevCompMonitoring*, CompLinkKinds> FChannels{};
};

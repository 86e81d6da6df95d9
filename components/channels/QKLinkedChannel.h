#pragma once
// Common ground of the oxygen, optical, attitude and conductivity channels:
// the defaults from the channel type table, the links the assembly sets, the
// values of linked channels for a sample, and the per-sample cycle.

#include "comp/QKDevCompMonitoring.h"
#include "comp/QKLinkedComponent.h"
#include "formulas/QKChannelMath.h"

#include <array>
#include <utility>
#include <vector>

class TQKRawLabelsForm;

class TQKLinkedChannel : public TQKDevCompMonitoring, public TQKLinkedComponent
{
  public:
    TQKLinkedChannel(TQKDeviceContext& Device, quint16 Type);

    bool SetLink(TCompLink Link, TQKDevComp* Target) override;
    TQKDevComp* GetLink(TCompLink Link) const override;

    // The linked channel, or null when the link is empty or not a channel.
    TQKDevCompMonitoring* LinkedChannel(TCompLink Link) const { return FChannels[size_t(Link)]; }
    // The value of a channel for a sample; empty without the channel or
    // the sample. Inline: every computed value reads its inputs through it.
    static TChannelInput ValueOf(const TQKDevCompMonitoring* Channel, int Sample)
    {
        if (!Channel || Sample < 1 || Sample >= Channel->RecordEnd())
            return std::nullopt;
        return Channel->Record(Sample).Value;
    }
    TChannelInput LinkedValue(TCompLink Link, int Sample) const
    {
        return ValueOf(LinkedChannel(Link), Sample);
    }
    // The texts of the dialog's raw labels laRaw1, laRaw2 ... for the cursor sample.
    virtual std::vector<QString> RawLabelTexts() const { return {}; }
    // Writes RawLabelTexts into the open dialog.
    void RefreshControllingForm() override;
    // A linked channel's value for a sample in that channel's own format
    // (empty without the channel).
    QString LinkedValueText(TCompLink Link, int Sample) const;
    static QString ValueText(const TQKDevCompMonitoring* Channel, int Sample);

    // The coefficients in the form the formulas take.
    TCoefficients Coefs() const { return TCoefficients(Coefficients.data(), Coefficients.size()); }

  protected:
    // The open dialog's label side, or null.
    TQKRawLabelsForm* LabelsForm() const;
    // True for a stored sample that holds a measurement (not a gap).
    bool IsMeasurement(int Sample) const
    {
        return Sample >= 1 && Sample < RecordEnd() && !Record(Sample).Gap;
    }
    // Stores a computed value; a non-finite one is stored as 0 so that
    // neither the list nor the averaging sees it.
    void StoreValue(int Sample, double V)
    {
        if (IsMeasurement(Sample))
            Record(Sample).Value = ZeroUnlessFinite(V);
    }
    // The rest of the per-sample cycle: calibrate, show, refresh the dialog.
    void FinishSample(int Sample);
    // Decimals fixed by the type, not read from the settings file.
    void SetFixedDecimals(int N);

  private:
    // The links by kind (new kinds need no change here), each target also as
    // a channel, cast once when set: every sample reads its inputs through them.
    std::array<TQKDevComp*, CompLinkKinds> FTargets{};
    std::array<TQKDevCompMonitoring*, CompLinkKinds> FChannels{};
};

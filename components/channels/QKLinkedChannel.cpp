/*
 * Keeps a channel's links to other components and runs the steps a new sample goes through.
 * SetLink records each target twice, as given and as a channel, and calibration reads its inputs
 * through the second table. FinishSample calibrates first, so the dialog texts it refreshes last
 * can show the new value.
 */
#include "channels/QKLinkedChannel.h"

#include "channels/QKChannelTypes.h"
#include "controlling/QKRawLabelsForm.h"
#include "core/QKChannelFormats.h"
#include "interfaces/QKForm.h"

TQKLinkedChannel::TQKLinkedChannel(TQKDeviceContext& Device, quint16 Type)
    : TQKDevCompMonitoring(Device, ChannelDefaultsOf(Type))
{
    // A type missing from the table keeps the values the base constructor set, as does the range
    // of a type without FixedRange.
    if (const TChannelTypeInfo* I = FindChannelType(Type)) {
        CurrentDraw = I->CurrentDraw;
        if (I->FixedRange) {
            RangeMin[0] = I->RangeMin;
            FullScale[0] = I->FullScale;
        }
    }
}

bool TQKLinkedChannel::SetLink(TCompLink Link, TQKDevComp* Target)
{
    FTargets[size_t(Link)] = Target;
    // The cast gives null for a target that is not a channel; GetLink still returns that target,
    // while LinkedValue is then empty.
    FChannels[size_t(Link)] = dynamic_cast<TQKDevCompMonitoring*>(Target);
    return true;
}

TQKDevComp* TQKLinkedChannel::GetLink(TCompLink Link) const
{
    return FTargets[size_t(Link)];
}

void TQKLinkedChannel::FinishSample(int Sample)
{
    // A replayed file shows nothing per sample; the device calibrates later.
    if (Device.CalibrationDeferred())
        return;
    Calibrate(Sample);
    ShowNewSample();
    if (Device.ControllingMode() && Selected)
        RefreshControllingForm();
}

void TQKLinkedChannel::SetFixedDecimals(int N)
{
    // Clamped first, because the format and the axis increment are derived from the stored number.
    Decimals = ClampDecimals(N);
    FormatStr = DecimalFormat(Decimals);
    Increment = AxisIncrement(Decimals);
}

TQKRawLabelsForm* TQKLinkedChannel::LabelsForm() const
{
    return dynamic_cast<TQKRawLabelsForm*>(ControllingForm);
}

void TQKLinkedChannel::RefreshControllingForm()
{
    TQKRawLabelsForm* Form = LabelsForm();
    if (!Form)
        return;
    const std::vector<QString> Texts = RawLabelTexts();
    for (size_t I = 0; I < Texts.size(); ++I)
        Form->SetRawLabel(int(I) + 1, Texts[I]);
}

QString TQKLinkedChannel::ValueText(const TQKDevCompMonitoring* Channel, int Sample)
{
    if (!Channel)
        return QString();
    // A channel that lacks the sample shows 0 in its own format; only a missing channel gives an
    // empty text.
    return FormatFloatDot(Channel->FormatStr, ValueOf(Channel, Sample).value_or(0.0));
}

QString TQKLinkedChannel::LinkedValueText(TCompLink Link, int Sample) const
{
    return ValueText(LinkedChannel(Link), Sample);
}

#include "channels/QKLinkedChannel.h"

#include "channels/QKChannelTypes.h"
#include "controlling/QKRawLabelsForm.h"
#include "core/QKChannelFormats.h"
#include "interfaces/QKForm.h"

TQKChannelDefaults TQKLinkedChannel::DefaultsOf(quint16 Type)
{
    TQKChannelDefaults D;
    D.CompType = Type;
    D.ClassName = QStringLiteral("TQK") + QString::number(Type);
    D.PenWidth = 1;
    const TChannelTypeInfo* I = FindChannelType(Type);
    if (!I)
        return D;
    D.CompName = QString::fromUtf8(I->CompName);
    D.CompUnit = QString::fromUtf8(I->CompUnit);
    D.CompColor = TColor(I->CompColor);
    D.CurrentDraw = I->CurrentDraw;
    D.RawNames[0] = QString::fromUtf8(I->RawName1);
    D.RawNames[1] = QString::fromUtf8(I->RawName2);
    D.RawCount = quint8(I->RawCount);
    D.RangeCount = quint8(I->RangeCount);
    D.CoefCounts.assign(size_t(std::max(I->RangeCount, 1)), quint8(I->CoefsPerRange));
    D.DefaultDecimals = I->DefaultDecimals == kDecimalsFromRange ? 0 : quint8(I->DefaultDecimals);
    return D;
}

TQKLinkedChannel::TQKLinkedChannel(TQKDeviceContext& Device, quint16 Type)
    : TQKDevCompMonitoring(Device, DefaultsOf(Type))
{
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
    TQKDevCompMonitoring* Channel = dynamic_cast<TQKDevCompMonitoring*>(Target);
    for (TLinkSlot& L : FLinks)
        if (L.Link == Link) {
            L.Target = Target;
            L.Channel = Channel;
            return true;
        }
    FLinks.push_back({Link, Target, Channel});
    return true;
}

TQKDevComp* TQKLinkedChannel::GetLink(TCompLink Link) const
{
    for (const TLinkSlot& L : FLinks)
        if (L.Link == Link)
            return L.Target;
    return nullptr;
}

TQKDevCompMonitoring* TQKLinkedChannel::LinkedChannel(TCompLink Link) const
{
    for (const TLinkSlot& L : FLinks)
        if (L.Link == Link)
            return L.Channel;
    return nullptr;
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
    return FormatFloatDot(Channel->FormatStr, ValueOf(Channel, Sample).value_or(0.0));
}

QString TQKLinkedChannel::LinkedValueText(TCompLink Link, int Sample) const
{
    return ValueText(LinkedChannel(Link), Sample);
}

#include "computed/QKComputedChannel.h"

TQKComputedChannel::TQKComputedChannel(TQKDeviceContext& Device, quint16 Type,
                                       std::initializer_list<TCompLink> Links)
    : TQKChannelType(Device, Type)
{
    for (TCompLink L : Links)
        FLinks.push_back({L, nullptr});
}

bool TQKComputedChannel::SetLink(TCompLink Link, TQKDevComp* Target)
{
    for (TLinkSlot& S : FLinks) {
        if (S.Link != Link)
            continue;
        // Inputs are channels; anything else is no input.
        if (Target && !dynamic_cast<TQKDevCompMonitoring*>(Target))
            return false;
        S.Target = Target;
        return true;
    }
    return false;
}

TQKDevComp* TQKComputedChannel::GetLink(TCompLink Link) const
{
    for (const TLinkSlot& S : FLinks)
        if (S.Link == Link)
            return S.Target;
    return nullptr;
}

TQKDevCompMonitoring* TQKComputedChannel::LinkedChannel(TCompLink Link) const
{
    // SetLink takes channels only, so no cast per sample needs checking.
    return static_cast<TQKDevCompMonitoring*>(GetLink(Link));
}

void TQKComputedChannel::SetTableRange()
{
    RangeMin[0] = Info.RangeMin;
    FullScale[0] = Info.FullScale;
}

void TQKComputedChannel::FinishSettings()
{
    ReadDecimals();
    LoadChannelSettings();
}

void TQKComputedChannel::DecodeData(const QByteArray& Data)
{
    const int N = AppendSample();
    // A replayed file shows nothing per sample; the device calibrates later.
    if (Device.CalibrationDeferred())
        return;
    Calibrate(N);
    FinishSample();
}

void TQKComputedChannel::Calibrate(int Sample)
{
    if (MeasuredSample(Sample))
        StoreValue(Sample, ComputeValue(Sample));
    TQKChannelType::Calibrate(Sample);
}

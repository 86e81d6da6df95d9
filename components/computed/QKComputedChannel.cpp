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
        // SetLink takes channels only, so the cast needs no check.
        FChannels[size_t(Link)] = static_cast<TQKDevCompMonitoring*>(Target);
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
    TMessData* D = MeasuredRecord(Sample);
    if (!D)
        return TQKChannelType::Calibrate(Sample);
    D->Value = Stored(ComputeValue(Sample));
    AverageMeasurement(*D, Sample);
}

/*
 * Runs the per-sample cycle of a computed channel: a record is appended, ComputeValue fills it
 * from the linked channels, and the base averages and shows it. A derived type sets its range and
 * default decimals first and calls FinishSettings last.
 */
#include "computed/QKComputedChannel.h"

#include <algorithm>

TQKComputedChannel::TQKComputedChannel(TQKDeviceContext& Device, quint16 Type,
                                       std::initializer_list<TCompLink> Links)
    : TQKChannelType(Device, Type)
{
    FKinds.assign(Links.begin(), Links.end());
}

bool TQKComputedChannel::SetLink(TCompLink Link, TQKDevComp* Target)
{
    if (std::find(FKinds.begin(), FKinds.end(), Link) == FKinds.end())
        return false;
    // Inputs are channels; anything else is no input.
    auto* Channel = dynamic_cast<TQKDevCompMonitoring*>(Target);
    // A null target passes and clears the link; a component that is no channel is refused and
    // leaves the old link in place.
    if (Target && !Channel)
        return false;
    FChannels[size_t(Link)] = Channel;
    return true;
}

TQKDevComp* TQKComputedChannel::GetLink(TCompLink Link) const
{
    return FChannels[size_t(Link)];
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
    // The value must be in the record before averaging, which works on it.
    D->Value = Stored(ComputeValue(Sample));
    AverageMeasurement(*D, Sample);
}

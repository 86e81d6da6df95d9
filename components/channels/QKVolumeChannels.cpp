/*
 * Turns the flow meters' data into volumes and flow-out values. For a volume channel, coefficient
 * 0 settles factor, decimals and range together, and this must happen before samples are
 * calibrated because the factor starts at 0. DecodeData keeps the flow byte in Raw1 and the
 * counter in Raw2; Calibrate uses only the counter, while the flow byte is there for the computed
 * flow channels linked to this one.
 */
#include "channels/QKVolumeChannels.h"

#include "formulas/QKFlowFormulas.h"

namespace {
constexpr int VolumeCoefficient = 0;
constexpr int FlowByteColumn = 0;
constexpr int CounterColumn = 1;
constexpr quint16 VolumeWithoutReset = 107;
} // namespace

TQKVolumeChannel::TQKVolumeChannel(TQKDeviceContext& Device, quint16 Type, bool InfoRequired)
    : TQKChannelType(Device, Type)
{
    Device.AddRecordSize(Info.RecordSizeAdded);
    const bool InfoOK = QueryInformation();
    if (InfoRequired && !InfoOK)
        return; // the scaling stays 0: every volume 0 until the dialog sets it
    if (InfoRequired) {
        DefaultDecimals = kFlowDefaultDecimals;
        ReadDecimals();
    }
    QueryCoefficient(VolumeCoefficient);
    // During construction this call reaches this class's own override, so the scaling is settled
    // from the coefficient queried just before.
    LoadChannelSettings();
}

bool TQKVolumeChannel::QueryConfiguration()
{
    // A failed information query ends the requery before the coefficient is asked for, whatever
    // the type; the constructor does so only with InfoRequired.
    if (!SendInfoQuery())
        return false;
    return QueryCoefficient(VolumeCoefficient);
}

void TQKVolumeChannel::ApplyVolumeScaling()
{
    const TVolumeScaling S = VolumeScaling(Coefficients[VolumeCoefficient]);
    VolumeFactor = S.VolumeFactor;
    DefaultDecimals = S.DefaultDecimals;
    RangeMin[0] = S.RangeMin;
    FullScale[0] = S.FullScale;
    // Comes after DefaultDecimals is set, since that is the default for the decimals setting.
    ReadDecimals();
}

void TQKVolumeChannel::LoadChannelSettings()
{
    ApplyVolumeScaling();
    TQKChannelType::LoadChannelSettings();
}

void TQKVolumeChannel::ApplyVolumeSettings()
{
    ApplyVolumeScaling();
    // The new scaling replaces the axis limits in use with the full new range; ApplyAxisRange must
    // follow to put them into effect.
    YAxisMin = RangeMin[0];
    YAxisMax = FullScale[0];
    ApplyAxisRange();
}

void TQKVolumeChannel::DecodeData(const QByteArray& Data)
{
    const int N = AppendSample();
    Values[N].Raw1 = GetByte(Data, RawPos1);
    Values[N].Raw2 = GetWordBE(Data, RawPos2);
    if (Device.CalibrationDeferred())
        return;
    Calibrate(N);
    FinishSample();
}

void TQKVolumeChannel::Calibrate(int Sample)
{
    if (MeasuredSample(Sample))
        StoreValue(Sample, VolumeValue(quint16(Record(Sample).Raw2), VolumeFactor));
    TQKChannelType::Calibrate(Sample);
}

void TQKVolumeChannel::RefreshControllingForm()
{
    SetFormLabel(QStringLiteral("laRaw1"), FormatRaw(Device.CursorSample(), CounterColumn));
}

bool TQKVolumeChannel::SetLink(TCompLink Link, TQKDevComp* Target)
{
    switch (Link) {
    case TCompLink::Derived:
        DerivedComp = Target;
        return true;
    case TCompLink::ResetVolumeButton:
        // Type 107 refuses the button, so its link stays null and the caller learns it from the
        // result.
        if (CompType == VolumeWithoutReset)
            return false;
        ResetVolumeButton = Target;
        return true;
    default:
        return false;
    }
}

TQKDevComp* TQKVolumeChannel::GetLink(TCompLink Link) const
{
    switch (Link) {
    case TCompLink::Derived:
        return DerivedComp;
    case TCompLink::ResetVolumeButton:
        return ResetVolumeButton;
    default:
        return nullptr;
    }
}

// --- flow out ---

TQK109::TQK109(TQKDeviceContext& Device) : TQKChannelType(Device, 109)
{
    Device.AddRecordSize(Info.RecordSizeAdded);
    // Without an answer the range and decimals set here are skipped, but the channel settings are
    // still loaded.
    if (QueryInformation()) {
        // The range is the type's, not the reply's.
        RangeMin[0] = Info.RangeMin;
        FullScale[0] = Info.FullScale;
        DefaultDecimals = kFlowDefaultDecimals;
        ReadDecimals();
    }
    LoadChannelSettings();
}

void TQK109::DecodeData(const QByteArray& Data)
{
    const int N = AppendSample();
    // The value depends on this byte alone, so the type queries no coefficient.
    Values[N].Raw1 = GetByte(Data, RawPos1);
    if (Device.CalibrationDeferred())
        return;
    Calibrate(N);
    FinishSample();
}

void TQK109::Calibrate(int Sample)
{
    if (MeasuredSample(Sample))
        StoreValue(Sample, FlowOutValue(quint8(Record(Sample).Raw1)));
    TQKChannelType::Calibrate(Sample);
}

void TQK109::RefreshControllingForm()
{
    SetFormLabel(QStringLiteral("laRaw1"), FormatRaw(Device.CursorSample(), FlowByteColumn));
}

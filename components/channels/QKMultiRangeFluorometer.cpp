/*
 * Handles sensors whose measuring range can change from frame to frame. DecodeData notes a frame's
 * range both in CurrentRange and in the sample's Tag, then calibrates and shows the sample.
 * Calibration goes by the Tag, whereas the axis limits and decimals go by CurrentRange:
 * HandleStatus compares it with AppliedRange and switches them when the two differ.
 */
#include "channels/QKMultiRangeFluorometer.h"

#include "comp/QKCommandCodes.h"
#include "controlling/QKRawLabelsForm.h"
#include "core/QKChannelFormats.h"
#include "core/QKFunctions.h"
#include "core/QKIniFile.h"
#include "formulas/QKFluorometerFormulas.h"

namespace {
constexpr int FluorometerDefaultDecimals = 3;
} // namespace

TQKMultiRangeFluorometer::TQKMultiRangeFluorometer(TQKDeviceContext& Device, quint16 Type)
    : TQKSensorChannel(Device, Type)
{
    if (!QueryInformation())
        return; // no ranges, positions, coefficients or axis settings
    for (int R = 0; R < RangeCount; ++R)
        RangeMin[R] = 0.0;
    DefaultDecimals = FluorometerDefaultDecimals;
    ReadDecimals();
    const int Total = TotalCoefficients();
    for (int I = 0; I < Total; ++I)
        QueryCoefficient(I);
    // Runs last, because the axis defaults are derived from the range count and the full scales,
    // which have to be known by then.
    LoadChannelSettings();
}

QString TQKMultiRangeFluorometer::RangeSectionName(int Range) const
{
    // Range is 1-based: loading passes R + 1 and saving passes the range byte itself, so limits
    // saved under range 2 are read back into table index 1.
    return SectionName() + QString::number(Range);
}

std::optional<int> TQKMultiRangeFluorometer::CurrentRangeIndex() const
{
    return FluorometerRangeIndex(CurrentRange, RangeCount);
}

void TQKMultiRangeFluorometer::LoadChannelSettings()
{
    const TQKIniFile& Ini = Device.IniFile();
    for (int R = 0; R < RangeCount; ++R) {
        RangeDefaultYMin[R] = FluorometerRangeDefaultYMin(FullScale[R]);
        RangeDefaultYMax[R] = FluorometerRangeDefaultYMax(FullScale[R]);
        RangeYAxisMax[R] =
            Ini.ReadFloat(RangeSectionName(R + 1), QStringLiteral("YAxisMax"), RangeDefaultYMax[R]);
        RangeYAxisMin[R] =
            Ini.ReadFloat(RangeSectionName(R + 1), QStringLiteral("YAxisMin"), RangeDefaultYMin[R]);
    }
    // A range outside the table keeps the first range's axis.
    const int I = CurrentRangeIndex().value_or(0);
    DefaultYMin = RangeDefaultYMin[I];
    DefaultYMax = RangeDefaultYMax[I];
    YAxisMax = RangeYAxisMax[I];
    YAxisMin = RangeYAxisMin[I];
    if (Ini.ReadBool(SectionName(), QStringLiteral("ValueWindowVisable"), false))
        ShowValueWindow();
}

void TQKMultiRangeFluorometer::DecodeData(const QByteArray& Data)
{
    const int N = AppendSample();
    Values[N].Raw1 = GetWordBE(Data, RawPos1);
    // Both assignments stand before the deferred return: a replayed sample needs its Tag when the
    // device calibrates later, and HandleStatus needs the newest range.
    CurrentRange = GetByte(Data, RawPos2);
    Values[N].Tag = CurrentRange;
    // A replayed file shows nothing per sample; the device calibrates later.
    if (Device.CalibrationDeferred())
        return;
    Calibrate(N);
    ShowNewSample();
    if (Device.ControllingMode() && Selected) {
        QueryRangeForDialog(Data);
        RefreshControllingForm();
    }
}

void TQKMultiRangeFluorometer::QueryRangeForDialog(const QByteArray& Data)
{
    // The status bit keeps the extra command to frames that report a range change, instead of one
    // query per sample.
    if (!(GetByte(Data, DataStatusPos) & msRangeChanged))
        return;
    // Any result but 1 leaves DialogRange and the dialog as they were.
    if (Device.SendCommand(CommandPayload(cmdGetRange)) != 1)
        return;
    DialogRange = GetByte(Device.LastReply(), ReplyArgPos);
    if (TQKRawLabelsForm* Form = LabelsForm())
        Form->ShowInstrumentRange(DialogRange);
}

void TQKMultiRangeFluorometer::Calibrate(int Sample)
{
    // The sample's own range: a recalculation must not convert older samples
    // with the newest frame's range.
    if (IsMeasurement(Sample))
        StoreValue(Sample,
                   MultiRangeFluorometerValue(Raw1Of(Sample), Record(Sample).Tag, RangeCount, Coefs()));
    TQKDevCompMonitoring::Calibrate(Sample);
}

void TQKMultiRangeFluorometer::HandleStatus(const QByteArray& /*Data*/)
{
    // AppliedRange starts at 255, so a first range of 1 counts as a change and gets its axis and
    // decimals; later frames with range 1 return here.
    if (CurrentRange == AppliedRange)
        return;
    if (const std::optional<int> I = CurrentRangeIndex()) {
        YAxisMin = RangeYAxisMin[*I];
        YAxisMax = RangeYAxisMax[*I];
        ApplyAxisRange();
        DefaultYMin = RangeDefaultYMin[*I];
        DefaultYMax = RangeDefaultYMax[*I];
    }
    // The range's decimals are shown, not stored in the settings.
    if (const std::optional<int> D = FluorometerRangeDecimals(CompType, CurrentRange)) {
        Decimals = ClampDecimals(*D);
        FormatStr = DecimalFormat(Decimals);
        Increment = AxisIncrement(Decimals);
    }
    // Set even when the range has no table entry, so that an unknown range is not worked through
    // again on every status.
    AppliedRange = CurrentRange;
}

void TQKMultiRangeFluorometer::SaveAxisRange(double Min, double Max)
{
    // Written as a negation so that NaN limits are refused too: a comparison with NaN is false.
    // Equal limits are refused as well.
    if (!(Max > Min))
        return;
    YAxisMin = Min;
    YAxisMax = Max;
    // A range outside the type's ranges has no section to keep the limits in.
    if (const std::optional<int> I = CurrentRangeIndex()) {
        TQKIniFile& Ini = Device.IniFile();
        Ini.BeginUpdate();
        Ini.WriteFloat(RangeSectionName(CurrentRange), QStringLiteral("YAxisMax"), Max);
        Ini.WriteFloat(RangeSectionName(CurrentRange), QStringLiteral("YAxisMin"), Min);
        Ini.EndUpdate();
        // The tables must follow the settings: HandleStatus takes the limits from them when the
        // instrument comes back to this range, and stale entries would undo the saved change.
        RangeYAxisMin[*I] = Min;
        RangeYAxisMax[*I] = Max;
    }
    ApplyAxisRange();
}

std::optional<int> TQKMultiRangeFluorometer::RangePanel(int Range) const
{
    constexpr int TwoRanges = 2;
    // With two ranges a byte of 0 or 7 gives panel 2. With four, 3 gives panel 3, while 5 gives
    // none and the callers leave the labels where they are.
    if (RangeCount == TwoRanges)
        return Range == 1 ? 1 : 2;
    if (FluorometerRangeIndex(Range, RangeCount))
        return Range;
    return std::nullopt;
}

void TQKMultiRangeFluorometer::CreateControllingForm()
{
    // The base call comes first, because LabelsForm looks at ControllingForm and finds nothing
    // before the dialog exists.
    TQKSensorChannel::CreateControllingForm();
    TQKRawLabelsForm* Form = LabelsForm();
    if (!Form)
        return;
    if (const std::optional<int> Panel = RangePanel(CurrentRange))
        Form->MoveRangeLabels(*Panel);
}

void TQKMultiRangeFluorometer::RefreshControllingForm()
{
    TQKRawLabelsForm* Form = LabelsForm();
    if (!Form)
        return;
    const int Cursor = Device.CursorSample();
    // The cursor may stand outside the list; the labels then stay on their panel and only the
    // texts are refreshed.
    if (Cursor >= 1 && Cursor < Values.Count())
        if (const std::optional<int> Panel = RangePanel(Values[Cursor].Tag))
            Form->MoveRangeLabels(*Panel);
    TQKSensorChannel::RefreshControllingForm();
}

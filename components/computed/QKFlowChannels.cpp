/*
 * Computes flow speeds, a flow ratio and limnic depth from the linked channels' values or raw
 * words of the same sample. Each ComputeValue only fetches its inputs and hands them to a formula.
 * The flow types take their range from the table in the constructor, whereas the depth types must
 * wait until their pressure channel is linked.
 */
#include "computed/QKFlowChannels.h"

#include "formulas/QKFlowFormulas.h"

// --- flow speeds ---

TQKFlowSpeedChannel::TQKFlowSpeedChannel(TQKDeviceContext& Device, quint16 Type)
    : TQKComputedChannel(Device, Type, {TCompLink::Source})
{
    SetTableRange();
    FinishSettings();
}

void TQKFlowSpeedChannel::RefreshControllingForm()
{
    const std::optional<quint32> Raw = InputRaw1(SourceComp(), Device.CursorSample());
    // A missing input empties the label, which keeps it apart from a raw value of 0.
    SetFormLabel(QStringLiteral("laRaw1"), Raw ? QString::number(*Raw) : QString());
}

void TQK32771::DecodeData(const QByteArray& Data)
{
    int N;
    TMessData& D = AppendSample(N);
    // The source's own list, which this thread fills: while a replay's
    // calibration follows the records, the published ones end before it.
    const TQKDevCompMonitoring* Source = SourceComp();
    // The source must already hold record N and it must be no gap; otherwise Raw1 stays as
    // AppendSample left it.
    if (Source && N < Source->Values.Count() && !Source->Values[N].Gap)
        D.Raw1 = Source->Values[N].Raw1;
    // A replayed file shows nothing per sample; the device calibrates later.
    if (Device.CalibrationDeferred())
        return;
    Calibrate(N);
    FinishSample();
}

double TQK32771::ComputeValue(int Sample) const
{
    return FlowSpeedValue(Record(Sample).Raw1);
}

double TQK32780::ComputeValue(int Sample) const
{
    // A missing raw word is passed on as an empty optional, so the formula decides the result.
    return FlowSpeedValue(InputRaw1(SourceComp(), Sample));
}

double TQK32781::ComputeValue(int Sample) const
{
    return FlowSpeedValue(InputRaw1(SourceComp(), Sample));
}

// --- flow ratio ---

TQK32772::TQK32772(TQKDeviceContext& Device)
    : TQKComputedChannel(Device, 32772, {TCompLink::Source, TCompLink::Divisor})
{
    SetTableRange();
    FinishSettings();
}

double TQK32772::ComputeValue(int Sample) const
{
    return FlowRatioValue(InputValue(SourceComp(), Sample), InputValue(DivisorComp(), Sample));
}

void TQK32772::RefreshControllingForm()
{
    SetFormLabel(QStringLiteral("laRaw1"), CursorValueText(SourceComp()));
    SetFormLabel(QStringLiteral("laRaw2"), CursorValueText(DivisorComp()));
}

// --- limnic depth ---

TQKLimnicDepthChannel::TQKLimnicDepthChannel(TQKDeviceContext& Device, quint16 Type)
    : TQKComputedChannel(Device, Type, {TCompLink::Pressure})
{
}

void TQKLimnicDepthChannel::InitFromInputs()
{
    // Needs the pressure link to be set. A pressure range of 0 to 600 becomes a depth range of 0
    // to 600; without a link the earlier range and decimals stay.
    if (const TQKDevCompMonitoring* P = PressureComp()) {
        RangeMin[0] = P->RangeMin[0];
        FullScale[0] = P->FullScale[0];
        DefaultDecimals = P->DefaultDecimals;
    }
    // Follows the copying because the decimals setting falls back on DefaultDecimals.
    FinishSettings();
}

double TQKLimnicDepthChannel::ComputeValue(int Sample) const
{
    return LimnicDepthValue(InputValue(PressureComp(), Sample));
}

void TQKLimnicDepthChannel::RefreshControllingForm()
{
    SetFormLabel(QStringLiteral("laRaw1"), CursorValueText(PressureComp()));
}

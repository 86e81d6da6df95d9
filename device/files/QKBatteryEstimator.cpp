#include "files/QKBatteryEstimator.h"

#include "core/QKFunctions.h"

#include <utility>

namespace {
constexpr quint8 MinStep = 2;
constexpr quint8 MaxStep = 5;
constexpr quint8 SpanForLevel = 14; // samples between steps that make a level
constexpr quint8 MaxSpan = 16;      // a longer span is no step pattern
constexpr quint8 MaxIdleSpan = 120; // idle samples before a level is forgotten
constexpr quint8 MaxIdleSamples = 120;
constexpr quint8 StepsPerLevel = 3;
constexpr quint8 LevelFindings = 3; // a changed level is taken after this many findings in a row
constexpr quint8 RiseCorrection = 0;
constexpr quint8 FallCorrection = 2;
constexpr float VoltsPerUnit = 0.1f;
constexpr double DaysAbove = 48; // hours
constexpr double HoursPerDay = 24;
} // namespace

void TQKBatteryEstimator::Reset()
{
    PrevByte = 0;
    PrevPrevByte = 0;
    BatteryState = 3;
    IdleCount = 0;
    VoltageCorrection = 0;
    EstimatorEnabled = true;
    LevelShown = false;
    StepCount = 0;
    SpanCount = 0;
    BatteryLevel = 0;
    CandidateLevel = 0;
    CandidateCount = 0;
    FirstLevel = true;
    LevelKnown = false;
}

TQKBatteryDisplay TQKBatteryEstimator::ShowBattery(quint8 VoltageByte, bool DeviceOn, double TotalCurrent)
{
    QString Debug = Estimate(VoltageByte, DeviceOn, TotalCurrent);
    TQKBatteryDisplay d = Display();
    d.DebugText = std::move(Debug);
    return d;
}

QString TQKBatteryEstimator::Estimate(quint8 VoltageByte, bool DeviceOn, double TotalCurrent)
{
    QString Debug;
    if (!DeviceOn && EstimatorEnabled && TotalCurrent > 0 && VoltageByte >= MinEstimateByte &&
        VoltageByte <= MaxEstimateByte) {
        EstimateBatteryLevel(VoltageByte);
        Debug = DebugLine(VoltageByte);
    }
    if (DeviceOn)
        IdleCount = 0;
    PrevBatteryVoltage = BatteryVoltage;
    if (LevelKnown) {
        LevelShown = true;
        BatteryVoltage = float(VoltageByte + VoltageCorrection) * VoltsPerUnit;
    } else {
        BatteryVoltage = float(VoltageByte) * VoltsPerUnit;
    }
    return Debug;
}

TQKBatteryDisplay TQKBatteryEstimator::Display()
{
    TQKBatteryDisplay d;
    if (LevelKnown) {
        d.AkkuVisible = true;
        d.AkkuValue = BatteryLevel;
    }
    d.Voltage = VoltageText(BatteryVoltage);
    return d;
}

const QString& TQKBatteryEstimator::VoltageText(float Voltage)
{
    if (Voltage != FTextVoltage || FVoltageText.isNull()) {
        FVoltageText = FormatFloatDot("0.0", Voltage);
        FTextVoltage = Voltage;
    }
    return FVoltageText;
}

TQKBatteryEstimator::TStep TQKBatteryEstimator::DetectStep(quint8 B) const
{
    // A difference below 2 to the previous byte is measured against the one
    // before; byte arithmetic, so a wrapped difference is no step.
    if (B > PrevByte) {
        quint8 d = quint8(B - PrevByte);
        if (d < MinStep)
            d = quint8(B - PrevPrevByte);
        return d >= MinStep && d <= MaxStep ? Rise : NoStep;
    }
    if (B < PrevByte) {
        quint8 d = quint8(PrevByte - B);
        if (d < MinStep)
            d = quint8(PrevPrevByte - B);
        return d >= MinStep && d <= MaxStep ? Fall : NoStep;
    }
    return NoStep;
}

void TQKBatteryEstimator::EstimateBatteryLevel(quint8 B)
{
    ++IdleCount;
    if (IdleCount > MaxIdleSamples && !LevelShown) {
        // No level within this many idle samples: stop until the next reset.
        IdleCount = 0;
        EstimatorEnabled = false;
    }
    switch (DetectStep(B)) {
    case Rise:
        VoltageCorrection = RiseCorrection;
        OnRise();
        break;
    case Fall:
        VoltageCorrection = FallCorrection;
        OnFall();
        break;
    case NoStep:
        WithoutStep();
        break;
    }
    PrevPrevByte = PrevByte;
    PrevByte = B;
}

void TQKBatteryEstimator::OnRise()
{
    switch (BatteryState) {
    case 0:
        BatteryState = 2;
        SpanCount = 0;
        break;
    case 1:
        if (SpanCount >= SpanForLevel) {
            StepCount = quint8(SpanForLevel - SpanCount);
            Accept();
            StepCount = 0;
            SpanCount = 0;
            BatteryState = 4;
        }
        break;
    case 2:
    case 4:
        Up();
        break;
    case 3:
        StepCount = 0;
        SpanCount = 0;
        BatteryState = 4;
        break;
    case 5:
        if (SpanCount >= SpanForLevel) {
            Accept();
            StepCount = 0;
            SpanCount = 0;
            BatteryState = 4;
        } else {
            ResetSpan();
        }
        break;
    default:
        break;
    }
}

void TQKBatteryEstimator::OnFall()
{
    switch (BatteryState) {
    case 0:
        BatteryState = 1;
        SpanCount = 0;
        break;
    case 1:
    case 5:
        Down();
        break;
    case 2:
        Accept();
        ++SpanCount;
        BatteryState = 5;
        break;
    case 4:
        ++SpanCount;
        BatteryState = 5;
        break;
    default: // 3: a fall while idle starts nothing
        break;
    }
}

void TQKBatteryEstimator::WithoutStep()
{
    switch (BatteryState) {
    case 1:
    case 5:
        Down();
        break;
    case 2:
    case 4:
        Up();
        break;
    case 3:
        Idle();
        break;
    default:
        break;
    }
}

void TQKBatteryEstimator::Accept()
{
    AcceptBatteryLevel(StepCount / StepsPerLevel + 1);
}

void TQKBatteryEstimator::ResetSpan()
{
    StepCount = 0;
    SpanCount = 0;
    BatteryState = 3;
}

void TQKBatteryEstimator::Up()
{
    if (SpanCount > MaxSpan) {
        ResetSpan();
        return;
    }
    ++StepCount;
    ++SpanCount;
}

void TQKBatteryEstimator::Down()
{
    if (SpanCount > MaxSpan) {
        ResetSpan();
        return;
    }
    ++SpanCount;
}

void TQKBatteryEstimator::Idle()
{
    if (SpanCount > MaxIdleSpan) {
        IdleCount = 0;
        LevelShown = false;
        FirstLevel = true;
        LevelKnown = false;
        ResetSpan();
        return;
    }
    ++SpanCount;
}

void TQKBatteryEstimator::AcceptBatteryLevel(int Level)
{
    const quint8 level = quint8(std::min<int>(Level, MaxLevel));
    if (FirstLevel) {
        BatteryLevel = level;
        LevelKnown = true;
        FirstLevel = false;
    } else if (level == BatteryLevel) {
        StepCount = 0;
    } else if (CandidateCount == 0 || level != CandidateLevel) {
        CandidateLevel = level;
        CandidateCount = 1;
    } else if (++CandidateCount >= LevelFindings) {
        BatteryLevel = level;
        LevelKnown = true;
        CandidateCount = 0;
    }
}

QString TQKBatteryEstimator::DebugLine(quint8 B) const
{
    return QString(" Akku: %1 | %2 | %3 | %4 | %5")
        .arg(B)
        .arg(BatteryLevel)
        .arg(BatteryState)
        .arg(StepCount)
        .arg(SpanCount);
}

QString TQKBatteryEstimator::RuntimeText(double Capacity, double TotalCurrent, double Fraction, QString* Unit)
{
    // No current drawn: a runtime cannot be computed.
    if (!(TotalCurrent > 0)) {
        if (Unit)
            Unit->clear();
        return {};
    }
    const double hours = Capacity * Fraction / TotalCurrent;
    const bool days = hours > DaysAbove;
    if (Unit)
        *Unit = days ? "[days]" : "[hours]";
    return "~ " + FormatFloatDot("0", days ? hours / HoursPerDay : hours);
}

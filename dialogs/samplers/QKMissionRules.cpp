/*
 * Computes display texts, decodes and changes the sampler's mode byte, bounds entered values and
 * assembles command payloads. The functions keep no state between calls: a dialog passes in what
 * it read from its component or edits, then shows or sends the result. The one shared item is the
 * constant table of settings, which SettingMaximum reads through SamplerSetting.
 */
#include "samplers/QKMissionRules.h"

#include "comp/QKCommandCodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QKMissionRules {

std::optional<QString> VMaxText(float StartPressure, float EndPressure, quint16 SamplingTime)
{
    if (SamplingTime == 0)
        return std::nullopt;
    // From 10 to 110 dbar in 100 seconds is 1 dbar per second, times MetresPerDbar. An end at or
    // above the start gives 0.00, not a negative speed.
    const double D = double(EndPressure) - double(StartPressure);
    return FormatFloatDot("0.00", D > 0 ? D * MetresPerDbar / SamplingTime : 0.0);
}

QStringList DepthProgramErrors(bool VMaxExceeded, bool EndPressureMissing, bool BatteryDischarged)
{
    QStringList L;
    if (VMaxExceeded)
        L << "v_max exceeded";
    if (EndPressureMissing)
        L << "end pressure missing";
    if (BatteryDischarged)
        L << "battery discharged";
    return L;
}

TErrorText SamplerErrors(quint8 M, bool MotorVariant)
{
    TErrorText E;
    // Only the bits 0x04, 0x08 and 0x10 report errors; the flushing bits in the same byte must not
    // count.
    if (!(M & 0x1C)) {
        E.Text = "Operation OK";
        return E;
    }
    E.Ok = false;
    // From here each message adds its own line, so the default of 1 has to go first.
    E.Lines = 0;
    // After a motor move bit 0x10 counts as a failure; otherwise it means manual deactivation,
    // handled below.
    const bool Failed = MotorVariant ? (M & 0x14) : (M & 0x04);
    if (Failed) {
        E.Text = "Operation Failed";
        E.Lines = 1;
    }
    if (M & 0x08) {
        E.Text += E.Text.isEmpty() ? "Battery Discharged" : "\r\nBattery Discharged";
        ++E.Lines;
    }
    // Replaces the text instead of adding to it. With 0x1C the result is this one line, whereas
    // the motor variant gives "Operation Failed" and "Battery Discharged" in two lines.
    if (!MotorVariant && (M & 0x10)) {
        E.Text = "sampler manually deactivated";
        E.Lines = 1;
    }
    return E;
}

int FlushModeOf(quint8 M)
{
    // If both bits are set, single volume wins, as in FlushingText.
    return (M & 0x40) ? 1 : (M & 0x80) ? 2 : 0;
}

quint8 ModeWithFlushing(quint8 ModeByte, int FlushMode)
{
    // Clears the three flushing bits, so that exactly one is set afterwards, and keeps the rest:
    // 0x45 with mode 2 becomes 0x05 | 0x80 = 0x85.
    const quint8 Low = ModeByte & 0x1F;
    switch (FlushMode) {
    case 1:
        return Low | 0x40;
    case 2:
        return Low | 0x80;
    default:
        return Low | 0x20;
    }
}

quint8 ModeWithEarlyFlushing(quint8 ModeByte, bool Early)
{
    return Early ? (ModeByte | 0x02) : (ModeByte & ~0x02);
}

QString FlushingText(quint8 M)
{
    if (M & 0x40)
        return "Flushing Cycle with Single Volume";
    if (M & 0x80)
        return "Flushing Cycle with Double Volume";
    return "No Flushing Cycle";
}

QString EarlyFlushingText(quint8 M)
{
    return (M & 0x02) ? "Early Flushing Cycle" : "No Early Flushing Cycle";
}

QString FluidNeededText(float InjectionRatio, float SamplerVolume, int FlushMode, float SingleVolume,
                        float ResidualVolume)
{
    // The flushing mode doubles as the number of single volumes. A ratio of 10 % of 500 ml, mode 2
    // with 20 ml and a rest of 5.9 ml give 50 + 40 + 5.9 = 95.9, shown as "95 ml".
    const double V =
        double(InjectionRatio) / 100.0 * SamplerVolume + FlushMode * double(SingleVolume) + ResidualVolume;
    return QString::number(Trunc(V)) + " ml";
}

namespace {
// Negative, so that it cannot be mistaken for a fixed maximum; SettingMaximum tests the sign.
constexpr double FullScale = -1;
// The position in the table is the setting's index, so moving a row changes the meaning of the
// index for its users.
constexpr TSamplerSetting Settings[SamplerSettingCount] = {
    {"Full Step Volume of Pumping Motor:", "[ml]", "0.00", 9.99, true, true, false},
    {"Single Volume of Flushing Cycle:", "[ml]", "0.0", 99.9, true, false, false},
    {"Tripping Motor Steps Open / Close:", "", "0", 999, true, true, false},
    {"Sampler Volume:", "[ml]", "0", 9999, true, true, false},
    {"max. Injection Volume:", "[ml]", "0", 270, true, true, false},
    {"min. Wait Time: Flushing / Injection:", "[min]", "0", 99, true, false, false},
    {"Safety Pressure:", "[dbar]", "0.0", FullScale, true, false, false},
    {"Auto Power Off Interval:", "[h]", "0", 10, true, false, false},
    {"Wait Time: Valve Open / Close:", "[sec]", "0", 10, true, true, false},
    {"Injection Ratio:", "[%]", "0.0", 12, false, false, true},
    {"Residual Injection Fluid Volume:", "[ml]", "0", 99, true, true, false},
    {"Initialization Pressure:", "[dbar]", "0.0", FullScale, false, false, true},
    {"Anoxic Environment", "", "", 1, false, false, false},
};
} // namespace

const TSamplerSetting& SamplerSetting(int Index)
{
    // An index out of range gives the nearest row: -1 the first, 13 the last.
    return Settings[qBound(0, Index, SamplerSettingCount - 1)];
}

std::optional<double> SettingMaximum(int Index, double PressureFullScale)
{
    const TSamplerSetting& S = SamplerSetting(Index);
    if (S.Maximum >= 0)
        return S.Maximum;
    if (PressureFullScale > 0)
        return PressureFullScale;
    return std::nullopt;
}

double BoundedProgramPressure(double V, double MaxPressure)
{
    if (MaxPressure > 0)
        return V > MaxPressure ? MaxPressure : V;
    // Keeps the later conversion to a float within its range, beyond which the result would be
    // undefined.
    constexpr double Largest = std::numeric_limits<float>::max();
    return std::clamp(V, -Largest, Largest);
}

void ClampDepths(double& Start, double& End, double MaxDepth)
{
    if (Start > MaxDepth)
        Start = MaxDepth;
    if (End > MaxDepth)
        End = MaxDepth;
    // Comes after both limits, so raising the end cannot exceed MaxDepth: with a maximum of 100, a
    // start of 120 and an end of 80 both become 100.
    if (Start > End)
        End = Start;
}

bool DepthProgramSendable(double Start, double End, double MaxDepth)
{
    // The margin of 0.0001 accepts depths that differ from the limit only by rounding.
    return MaxDepth > 0 && !(End > MaxDepth + 0.0001) && !(Start > End + 0.0001);
}

QByteArray TimeProgramPayload(quint16 Address, TDateTime StartTime, TDateTime Runtime)
{
    return WordToBE(Address) + char(cmdSetParameter) + char(0) + TimeToBcdHHNN(StartTime) +
           TimeToBinHHNN(Runtime);
}

QByteArray StartTimePayload(quint16 Address, int Index, TDateTime Time)
{
    // Minutes come before hours here, the reverse of TimeProgramPayload, so the two time encodings
    // cannot be exchanged.
    return WordToBE(Address) + char(cmdSetParameter) + char(Index) + TimeToBcdNNHH(Time);
}

QByteArray PressurePayload(quint16 Address, int Index, float Value)
{
    return WordToBE(Address) + char(cmdSetParameter) + char(Index) + SingleToBE(Value);
}

QString UnitTimeText(TDateTime Now, TDateTime DeviceClockOffset)
{
    // A TDateTime counts days, hence 86400. Rounding to the nearest second keeps a tick that comes
    // slightly early from showing the previous second.
    const double Seconds = std::floor(Now * 86400.0 + 0.5) / 86400.0;
    return FormatDateTime("mm\"-\"dd\"-\"yyyy      hh : nn : ss", Seconds - DeviceClockOffset);
}

} // namespace QKMissionRules

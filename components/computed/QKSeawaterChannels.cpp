/*
 * Computes salinity, sound velocity and density per sample from linked channels. The constructors
 * name the links, ComputeValue reads the inputs at one sample index, and InitFromInputs picks the
 * decimals before FinishSettings. Sound velocity and density take the salinity channel's value, so
 * that channel has to be calculated first.
 */
#include "computed/QKSeawaterChannels.h"

#include "formulas/QKSeawater.h"

TQKSeawaterChannel::TQKSeawaterChannel(TQKDeviceContext& Device, quint16 Type,
                                       std::initializer_list<TCompLink> Links)
    : TQKComputedChannel(Device, Type, Links)
{
    SetTableRange();
}

double TQKSeawaterChannel::ConductivityFullScale() const
{
    const TQKDevCompMonitoring* C = ConductivityComp();
    return C ? C->FullScale[0] : 0.0;
}

void TQKSeawaterChannel::RefreshControllingForm()
{
    SetFormLabel(QStringLiteral("laRaw1"), CursorValueText(PressureComp()));
    SetFormLabel(QStringLiteral("laRaw2"), CursorValueText(TemperatureComp()));
    // The third label shows conductivity for 32768 and salinity for the other two types.
    SetFormLabel(QStringLiteral("laRaw3"), CursorValueText(ThirdInput()));
}

// --- salinity ---

TQK32768::TQK32768(TQKDeviceContext& Device)
    : TQKSeawaterChannel(Device, 32768,
                         {TCompLink::Pressure, TCompLink::Temperature, TCompLink::Conductivity})
{
}

double TQK32768::ComputeValue(int Sample) const
{
    return SalinityValue(InputValue(ConductivityComp(), Sample), InputValue(TemperatureComp(), Sample),
                         InputValue(PressureComp(), Sample));
}

void TQK32768::InitFromInputs()
{
    const TQKDevCompMonitoring* C = ConductivityComp();
    const TQKDevCompMonitoring* T = TemperatureComp();
    const TQKDevCompMonitoring* P = PressureComp();
    // Without all inputs the channel keeps its own range.
    if (C && T && P) {
        // At a given conductivity, salinity falls as temperature or pressure rises, so the ends
        // are crossed. With conductivity 0 to 60, temperature -2 to 32 and pressure 0 to 6000, the
        // low end uses 0, 32, 6000 and the high end 60, -2, 0.
        RangeMin[0] = SalinityRangeEnd(C->RangeMin[0], T->FullScale[0], P->FullScale[0]);
        FullScale[0] = SalinityRangeEnd(C->FullScale[0], T->RangeMin[0], P->RangeMin[0]);
    }
    // Runs even when an input is absent; without conductivity the decimals are chosen for a full
    // scale of 0.
    DefaultDecimals = SalinityDefaultDecimals(ConductivityFullScale());
    FinishSettings();
}

// --- sound velocity ---

TQK32769::TQK32769(TQKDeviceContext& Device)
    : TQKSeawaterChannel(
          Device, 32769,
          {TCompLink::Pressure, TCompLink::Temperature, TCompLink::Salinity, TCompLink::Conductivity})
{
}

double TQK32769::ComputeValue(int Sample) const
{
    return SoundVelocityValue(InputValue(PressureComp(), Sample), InputValue(TemperatureComp(), Sample),
                              InputValue(SalinityComp(), Sample));
}

void TQK32769::InitFromInputs()
{
    // Conductivity sets the decimals here but does not enter ComputeValue, which works from
    // salinity.
    DefaultDecimals = SoundVelocityDefaultDecimals(ConductivityFullScale());
    FinishSettings();
}

// --- density ---

TQK32770::TQK32770(TQKDeviceContext& Device)
    : TQKSeawaterChannel(
          Device, 32770,
          {TCompLink::Temperature, TCompLink::Salinity, TCompLink::Conductivity, TCompLink::Pressure})
{
}

double TQK32770::ComputeValue(int Sample) const
{
    // Temperature comes first here, while SoundVelocityValue starts with pressure; the inputs
    // share one type, so a swap would compile unnoticed.
    return DensityValue(InputValue(TemperatureComp(), Sample), InputValue(SalinityComp(), Sample),
                        InputValue(PressureComp(), Sample));
}

void TQK32770::InitFromInputs()
{
    DefaultDecimals = DensityDefaultDecimals(ConductivityFullScale());
    FinishSettings();
}

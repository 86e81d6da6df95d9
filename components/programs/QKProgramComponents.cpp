/*
 * Constructs the program components that mainly supply a type number, a name and a set of links.
 * Types built on the group base can be attached to the program selector, while the stand-alone
 * pressure programs use the plain controlling base. Pressure format and full scale are not stored
 * here but fetched through the pressure link at the time of the call.
 */
#include "programs/QKProgramComponents.h"

#include "programs/QKSamplerSupport.h"

TQKGroupProgram::TQKGroupProgram(TQKDeviceContext& Device, quint16 Type, const QString& Name,
                                 std::initializer_list<TCompLink> Links)
    : TQKDevCompControllingGroup(Device, ComponentDefaults(Type, Name)), TQKLinkSet(Links)
{
}

TQKRealTimeProgram::TQKRealTimeProgram(TQKDeviceContext& Device, quint16 Type)
    : TQKGroupProgram(Device, Type, QStringLiteral("Real Time Programming"))
{
}

TQKPressureScheduleProgram::TQKPressureScheduleProgram(TQKDeviceContext& Device, quint16 Type)
    : TQKGroupProgram(Device, Type, QStringLiteral("Pressure Programming"), {TCompLink::Pressure})
{
}

QString TQKPressureScheduleProgram::GetPressureFormat() const
{
    // The link may be null; the helper then returns the two-decimal format.
    return PressureFormatOf(GetLink(TCompLink::Pressure));
}

double TQKPressureScheduleProgram::GetPressureFullScale() const
{
    // Gives 0 when no pressure channel is linked, so callers must not divide by it unchecked.
    return PressureFullScaleOf(GetLink(TCompLink::Pressure));
}

TQKIntervalProgram::TQKIntervalProgram(TQKDeviceContext& Device, quint16 Type)
    : TQKGroupProgram(Device, Type, QStringLiteral("Interval Programming"))
{
}

TQKPressureProgram::TQKPressureProgram(TQKDeviceContext& Device, quint16 Type,
                                       std::initializer_list<TCompLink> Links)
    : TQKDevCompControlling(Device, ComponentDefaults(Type, QStringLiteral("Pressure Programming"))),
      TQKLinkSet(Links)
{
}

QString TQKPressureProgram::GetPressureFormat() const
{
    return PressureFormatOf(GetLink(TCompLink::Pressure));
}

double TQKPressureProgram::GetPressureFullScale() const
{
    return PressureFullScaleOf(GetLink(TCompLink::Pressure));
}

// The depth program keeps a link in the other direction and uses it to refresh this component's
// dialog when its own state changes.
TQK152::TQK152(TQKDeviceContext& Device)
    : TQKGroupProgram(Device, 152, QStringLiteral("Spotsample"), {TCompLink::DepthProgram})
{
}

TQK153::TQK153(TQKDeviceContext& Device)
    : TQKGroupProgram(Device, 153, QStringLiteral("Time Programming"),
                      {TCompLink::DepthProgram, TCompLink::Clock})
{
}

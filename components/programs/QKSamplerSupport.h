#pragma once
// What the sampler and program types share: the disabling of the
// injection sampler's components in a replayed file, the device's status
// flags, the open dialog's interfaces and the pressure channel's format.

#include "comp/QKCommandCodes.h"
#include "comp/QKComponentDevice.h"
#include "comp/QKDevComp.h"
#include "comp/QKStatusFlagsIntf.h"
#include "interfaces/QKForm.h"

#include <QString>

// The device type of the injection sampler, whose status byte carries its
// own flags.
constexpr quint16 TovrDeviceType = 15;

// Status flags of device type 15.
constexpr quint8 sfTripMotor = 0x01;
constexpr quint8 sfPumpMotor = 0x02;
constexpr quint8 sfSamplerActive = 0x08;
constexpr quint8 sfFlushing = 0x10;
constexpr quint8 sfCylinderAlarm = 0x20;

// The defaults of a component type without a unit.
inline TQKCompDefaults ComponentDefaults(quint16 Type, const QString& Name, TColor Color = clBlack)
{
    TQKCompDefaults D;
    D.CompType = Type;
    D.ClassName = QStringLiteral("TQK") + QString::number(Type);
    D.CompName = Name;
    D.CompColor = Color;
    return D;
}

// A replayed file of the injection sampler drives nothing: its components
// disable themselves.
inline void DisableWhenReplayingTovr(TQKDevComp& C)
{
    if (C.Device.DeviceType() == TovrDeviceType && C.Device.Replaying())
        C.Enabled = false;
}

inline quint8 StatusFlagsOf(TQKDeviceContext& Device)
{
    const TQKComponentDevice* X = ComponentDevice(Device);
    return X ? X->StatusFlags() : 0;
}

// Shows Flags at once; without the device's flag control nothing changes.
inline void SetStatusFlagsOf(TQKDeviceContext& Device, quint8 Flags)
{
    if (TQKStatusFlagsIntf* S = StatusFlagsControl(Device))
        S->SetStatusFlags(Flags);
}

inline int TripPositionOf(TQKDeviceContext& Device)
{
    const TQKComponentDevice* X = ComponentDevice(Device);
    return X ? X->TripPosition() : 0;
}

// Components talk to their open dialog only in controlling mode and only
// when they are the selected component.
inline bool DialogWanted(const TQKDevComp& C)
{
    return C.Device.ControllingMode() && C.Selected;
}

// The open dialog's interface T while it may be talked to, else null.
template <class T> T* ShownDialog(const TQKDevComp& C)
{
    return DialogWanted(C) ? dynamic_cast<T*>(C.ControllingForm) : nullptr;
}

// The number format of a pressure channel's decimals; "0.00" without one,
// the format of the programming dialogs' depth edits.
QString PressureFormatOf(const TQKDevComp* Pressure);
// A pressure channel's full scale; 0 without one (no pressure can be entered).
double PressureFullScaleOf(const TQKDevComp* Pressure);

#pragma once
// The thin program components: rows (members of the program selector 148
// when the instrument has one) that open the dialog in which a schedule or
// the program's parameters are read and written. Real-time schedules
// 119-122, pressure schedules 125-127 and 163, interval programs 149, 150,
// 167, 184, spot sample 152 and time programming 153 of the water sampler,
// and the stand-alone pressure programs 165 and 169. No information query,
// no configuration record, nothing in the data frame.

#include "comp/QKDevCompControlling.h"
#include "comp/QKDevCompControllingGroup.h"
#include "computed/QKLinkSet.h"

// A member of a program-selector group.
class TQKGroupProgram : public TQKDevCompControllingGroup, public TQKLinkSet
{
  public:
    TQKGroupProgram(TQKDeviceContext& Device, quint16 Type, const QString& Name,
                    std::initializer_list<TCompLink> Links = {});
};

// "Real Time Programming".
class TQKRealTimeProgram : public TQKGroupProgram
{
  public:
    TQKRealTimeProgram(TQKDeviceContext& Device, quint16 Type);
};

// A schedule of release pressures: its dialog formats and limits every
// pressure by the pressure channel.
class TQKPressureScheduleProgram : public TQKGroupProgram
{
  public:
    TQKPressureScheduleProgram(TQKDeviceContext& Device, quint16 Type);
    QString GetPressureFormat() const;
    double GetPressureFullScale() const;
};

// "Interval Programming".
class TQKIntervalProgram : public TQKGroupProgram
{
  public:
    TQKIntervalProgram(TQKDeviceContext& Device, quint16 Type);
};

// A pressure program outside the selector's group (165, 169).
class TQKPressureProgram : public TQKDevCompControlling, public TQKLinkSet
{
  public:
    TQKPressureProgram(TQKDeviceContext& Device, quint16 Type, std::initializer_list<TCompLink> Links);
    QString GetPressureFormat() const;
    double GetPressureFullScale() const;
};

class TQK119 : public TQKRealTimeProgram
{
  public:
    explicit TQK119(TQKDeviceContext& Device) : TQKRealTimeProgram(Device, 119) {}
};
class TQK120 : public TQKRealTimeProgram
{
  public:
    explicit TQK120(TQKDeviceContext& Device) : TQKRealTimeProgram(Device, 120) {}
};
class TQK121 : public TQKRealTimeProgram
{
  public:
    explicit TQK121(TQKDeviceContext& Device) : TQKRealTimeProgram(Device, 121) {}
};
class TQK122 : public TQKRealTimeProgram
{
  public:
    explicit TQK122(TQKDeviceContext& Device) : TQKRealTimeProgram(Device, 122) {}
};
class TQK125 : public TQKPressureScheduleProgram
{
  public:
    explicit TQK125(TQKDeviceContext& Device) : TQKPressureScheduleProgram(Device, 125) {}
};
class TQK126 : public TQKPressureScheduleProgram
{
  public:
    explicit TQK126(TQKDeviceContext& Device) : TQKPressureScheduleProgram(Device, 126) {}
};
class TQK127 : public TQKPressureScheduleProgram
{
  public:
    explicit TQK127(TQKDeviceContext& Device) : TQKPressureScheduleProgram(Device, 127) {}
};
class TQK163 : public TQKPressureScheduleProgram
{
  public:
    explicit TQK163(TQKDeviceContext& Device) : TQKPressureScheduleProgram(Device, 163) {}
};
class TQK149 : public TQKIntervalProgram
{
  public:
    explicit TQK149(TQKDeviceContext& Device) : TQKIntervalProgram(Device, 149) {}
};
class TQK150 : public TQKIntervalProgram
{
  public:
    explicit TQK150(TQKDeviceContext& Device) : TQKIntervalProgram(Device, 150) {}
};
class TQK167 : public TQKIntervalProgram
{
  public:
    explicit TQK167(TQKDeviceContext& Device) : TQKIntervalProgram(Device, 167) {}
};
class TQK184 : public TQKIntervalProgram
{
  public:
    explicit TQK184(TQKDeviceContext& Device) : TQKIntervalProgram(Device, 184) {}
};

// "Spotsample": its dialog switches the depth programming's program.
class TQK152 : public TQKGroupProgram
{
  public:
    explicit TQK152(TQKDeviceContext& Device);
    TQKDevComp* DepthProgram() const { return GetLink(TCompLink::DepthProgram); }
};

// "Time Programming" of the water sampler; its dialog shows the clock's time.
class TQK153 : public TQKGroupProgram
{
  public:
    explicit TQK153(TQKDeviceContext& Device);
    TQKDevComp* DepthProgram() const { return GetLink(TCompLink::DepthProgram); }
    TQKDevComp* ClockComp() const { return GetLink(TCompLink::Clock); }
};

class TQK165 : public TQKPressureProgram
{
  public:
    explicit TQK165(TQKDeviceContext& Device) : TQKPressureProgram(Device, 165, {TCompLink::Pressure}) {}
};
class TQK169 : public TQKPressureProgram
{
  public:
    explicit TQK169(TQKDeviceContext& Device) : TQKPressureProgram(Device, 169, {TCompLink::Pressure}) {}
};

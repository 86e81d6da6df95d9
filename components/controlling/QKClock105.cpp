#include "controlling/QKClock105.h"

#include "comp/QKCommandCodes.h"
#include "interfaces/QKDeviceClockIntf.h"

#include <cmath>

namespace {

constexpr TDateTime OneSecond = 1.0 / 86400.0;
// Both times are whole seconds; a difference of one second that rounding made
// a hair smaller is still one second.
constexpr TDateTime RoundingMargin = OneSecond / 1000.0;

TQK105::TNowSource& NowSource()
{
    static TQK105::TNowSource Source;
    return Source;
}

TDateTime ComputerNow()
{
    return NowSource() ? NowSource()() : NowSeconds();
}

} // namespace

TQK105::TQK105(TQKDeviceContext& Device)
    : TQKDevCompControlling(Device, {Type, QStringLiteral("TQK105"), QStringLiteral("Real Time Clock"),
                                     QString(), clBlack, 0.0})
{
    // A stored file of the injection sampler is shown without its controls.
    if (Device.DeviceType() == InjectionSamplerDeviceType && Device.Replaying())
        Enabled = false;
    SetDeviceClockOffset(0);
    if (!Device.Replaying())
        ReadInstrumentClock();
}

TDateTime TQK105::Now()
{
    return ComputerNow();
}

void TQK105::SetNowSource(TNowSource Source)
{
    NowSource() = std::move(Source);
}

TDateTime TQK105::ClockOffset(TDateTime ComputerNow, TDateTime InstrumentTime)
{
    const TDateTime Offset = ComputerNow - InstrumentTime;
    return std::fabs(Offset) < OneSecond - RoundingMargin ? 0.0 : Offset;
}

TDateTime TQK105::DeviceClockOffset() const
{
    const auto* Clock = dynamic_cast<const TQKDeviceClockIntf*>(&Device);
    return Clock ? Clock->DeviceClockOffset() : 0.0;
}

void TQK105::SetDeviceClockOffset(TDateTime Offset)
{
    if (auto* Clock = dynamic_cast<TQKDeviceClockIntf*>(&Device))
        Clock->SetDeviceClockOffset(Offset);
}

bool TQK105::IsClockReply(const QByteArray& Reply) const
{
    // The transaction layer also accepts code 5 for the request 0x80.
    return Reply.size() >= ClockPos - 1 + ClockBytes && Reply.left(2) == WordToBE(CompType) &&
           GetByte(Reply, ReplyCodePos) == rcClock;
}

void TQK105::ReadInstrumentClock()
{
    // A plain command, not SendAndRecord: the clock is no configuration record.
    if (Device.SendCommand(CommandPayload(cmdGetClock)) != 1)
        return;
    const QByteArray Reply = Device.LastReply();
    const TDateTime InstrumentTime = IsClockReply(Reply) ? Bcd7ToDateTime(Reply, ClockPos) : 0.0;
    // Anything but a valid time leaves the offset 0.
    if (!(InstrumentTime > 0)) {
        Device.DebugLog(QStringLiteral("TQK105: unexpected clock reply %1").arg(BytesToDump(Reply)));
        return;
    }
    SetDeviceClockOffset(ClockOffset(ComputerNow(), InstrumentTime));
}

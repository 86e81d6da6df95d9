/*
 * Runs the sampling programs of the injection sampler on a common base. Each constructor reads its
 * program's parameters from the instrument, and ToggleProgram starts or stops the program. Whether
 * one is active is kept in the device's status flags, which the programs share, and not in the
 * classes themselves. Changed flags reach the open dialog through StatusFlagsChanged and
 * TellDialog, and the selector is reached by way of the settings component.
 */
#include "samplers/QKTovrPrograms.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"
#include "interfaces/QKForm.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKSamplerForm.h"
#include "samplers/QKSamplerSettings162.h"

namespace {
// A parameter reply: address, code, echoed index, then the entry.
constexpr int EntryReplySize = 5;
// 159 takes the pressure of any echoing reply (a short one reads as 0).
constexpr int AnySize = 0;
} // namespace

TQKTovrProgram::TQKTovrProgram(TQKDeviceContext& Device, quint16 Type, const QString& Name,
                               std::initializer_list<TCompLink> Links)
    : TQKDevCompControllingGroup(Device, ComponentDefaults(Type, Name)), TQKLinkSet(Links)
{
    DisableWhenReplayingTovr(*this);
}

TQK162* TQKTovrProgram::SamplerSettingsComp() const
{
    return LinkAs<TQK162>(TCompLink::SamplerSettings);
}

// An empty result stands for every failure: replay, a failed send, a reply that is too short or
// one for another index. The constructors then leave their fields at the default.
QByteArray TQKTovrProgram::ReadParameter(quint8 Index, int MinSize)
{
    if (Device.Replaying())
        return {};
    if (Device.SendCommand(CommandPayload(cmdGetParameter, QByteArray(1, char(Index)))) != 1)
        return {};
    const QByteArray R = Device.LastReply();
    // The size must exceed MinSize, not just reach it: with EntryReplySize, 5 bytes are refused
    // and 6 accepted.
    if (R.size() <= MinSize || GetByte(R, ReplyArgPos) != Index)
        return {};
    return R;
}

// Switches by the shared active flag, then tells the selector whether other programs may be
// chosen. That last step reads the flags afresh, because the copy taken at the start is out of
// date after a switch, and it also runs when a start was refused.
void TQKTovrProgram::ToggleProgram()
{
    // A replayed file drives nothing: no flag may claim a running program.
    if (!Device.DeviceConnected())
        return;
    TQKBusyGuard Guard(Device);
    const quint8 Flags = StatusFlagsOf(Device);
    // Stopping has no further condition, so an active program can be stopped even during a
    // cylinder alarm. The alarm, a running tripping motor or flushing block only the start.
    if (Flags & sfSamplerActive) {
        SetStatusFlagsOf(Device, Flags & quint8(~sfSamplerActive));
        Device.SendCommand(CommandPayload(cmdProgramStop));
    } else if (!(Flags & (sfTripMotor | sfFlushing | sfCylinderAlarm))) {
        // Set before the start command is sent, so the program counts as active from here on,
        // whatever the send returns.
        SetStatusFlagsOf(Device, Flags | sfSamplerActive);
        Device.SendCommand(CommandPayload(cmdProgramStart));
    }
    // The results are not evaluated: the flags follow the instrument.
    if (TQK162* S = SamplerSettingsComp())
        S->SetProgramSelection((StatusFlagsOf(Device) & sfSamplerActive) == 0);
}

// The base passes all flags on; a program whose dialog needs less overrides TellDialog and leaves
// this test alone.
void TQKTovrProgram::StatusFlagsChanged(quint8)
{
    if (DialogWanted(*this))
        TellDialog(StatusFlagsOf(Device));
}

void TQKTovrProgram::TellDialog(quint8 Flags)
{
    if (auto* F = dynamic_cast<TQKSamplerForm*>(ControllingForm))
        F->StatusChanged(Flags);
}

TQK159::TQK159(TQKDeviceContext& Device)
    : TQKTovrProgram(Device, 159, QStringLiteral("Depth Programming"), {TCompLink::SamplerSettings})
{
    const QByteArray R = ReadParameter(0, AnySize);
    if (!R.isEmpty())
        InjectionPressure = GetSingleBE(R, ReplyValuePos);
}

TQK160::TQK160(TQKDeviceContext& Device)
    : TQKTovrProgram(Device, 160, QStringLiteral("Time Programming"),
                     {TCompLink::SamplerSettings, TCompLink::Clock})
{
    QByteArray R = ReadParameter(0, EntryReplySize);
    if (!R.isEmpty())
        StartTime1 = BcdNNHHToTime(R, ReplyValuePos);
    // Asked for even if the first start time was not answered; each time stands on its own.
    R = ReadParameter(1, EntryReplySize);
    if (!R.isEmpty())
        StartTime2 = BcdNNHHToTime(R, ReplyValuePos);
}

void TQK160::TellDialog(quint8 Flags)
{
    // The time dialog follows only the active state.
    if (auto* F = dynamic_cast<TQKSamplerForm*>(ControllingForm))
        F->SwitchActiveInactive((Flags & sfSamplerActive) == 0);
}

TQK161::TQK161(TQKDeviceContext& Device)
    : TQKTovrProgram(Device, 161, QStringLiteral("Motion Dependent Sample"), {TCompLink::SamplerSettings})
{
    const QByteArray R = ReadParameter(0, EntryReplySize);
    if (!R.isEmpty())
        PressureInterval = GetSingleBE(R, ReplyValuePos);
}

/*
 * Draws the program buttons and passes a press on to the linked program component. The base class
 * handles face and press through the program interface, while the derived types decide when the
 * action is allowed. That one answer both greys the texts and blocks the press, so the two cannot
 * disagree. The selector's button takes its state from the device's status flags instead of from
 * the linked component.
 */
#include "programs/QKProgramButtons.h"

#include "comp/QKComponentDevice.h"
#include "programs/QKProgramTarget.h"

TQKProgramButton::TQKProgramButton(TQKDeviceContext& Device, quint16 Type)
    : TQKCommandButton(Device, Type, QStringLiteral("Button: Activate/Deactivate Program"))
{
}

TQKProgramTarget* TQKProgramButton::Target() const
{
    return dynamic_cast<TQKProgramTarget*>(TargetComp);
}

bool TQKProgramButton::ShowsActive() const
{
    const TQKProgramTarget* T = Target();
    return T && T->ProgramActive();
}

TQKCommandButton::TFace TQKProgramButton::Face() const
{
    const TQKProgramTarget* T = Target();
    TFace F;
    F.EdgePressed = T && T->Switching();
    const bool Active = ShowsActive();
    F.State = Active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
    F.Action = Active ? QStringLiteral("Deactivate") : QStringLiteral("Activate");
    if (!ActionAllowed())
        F.StateColor = F.ActionColor = clGrayText;
    return F;
}

void TQKProgramButton::Press()
{
    if (!Enabled || !ActionAllowed())
        return;
    if (TQKProgramTarget* T = Target())
        T->ToggleProgram();
    Repaint();
}

bool TQK32785::ActionAllowed() const
{
    const TQKProgramTarget* T = Target();
    if (!T)
        return false;
    // Stopping does not ask for an empty sampler; only a start does.
    if (T->ProgramActive())
        return !T->FillingBusy() && !T->Switching();
    return T->SamplerEmpty() && !T->FillingBusy() && !T->Switching();
}

bool TQK32798::ActionAllowed() const
{
    const TQKProgramTarget* T = Target();
    if (!T)
        return false;
    if (T->ProgramActive())
        return !T->Switching();
    // A new program starts only with the trip counter at its start.
    const TQKComponentDevice* X = ComponentDevice(Device);
    // Without the component device the trip position cannot be read, and it then does not block
    // the start.
    return !T->Switching() && (!X || X->TripPosition() == 0);
}

quint8 TQK32795::Flags() const
{
    const TQKComponentDevice* X = ComponentDevice(Device);
    return X ? X->StatusFlags() : 0;
}

void TQK32795::StatusFlagsChanged(quint8 OldFlags)
{
    const quint8 Now = Flags();
    // Changes in bits outside 0x3B, such as 0x04, cause no repaint.
    if ((OldFlags & WatchedBits) == (Now & WatchedBits))
        return;
    // Flags 0x08 pass because no blocking bit is set. Flags 0x28 contain the blocking bit 0x20 but
    // match the exception exactly, so a running program can still be stopped. Flags 0x20 alone or
    // 0x29 are refused.
    ProgramAllowed = (Now & BlockingBits) == 0 || (Now & WatchedBits) == RunningWithCylinderAlarm;
    Repaint();
}

bool TQK32795::ShowsActive() const
{
    return (Flags() & ProgramRunningBit) != 0;
}

TQKCommandButton::TFace TQK32795::Face() const
{
    TFace F = TQKProgramButton::Face();
    // Replaces the edge the base class derived from Switching(): this button looks pressed for as
    // long as its action is not allowed. The grey set by the base class stays in that case.
    F.EdgePressed = !ActionAllowed();
    if (ActionAllowed())
        F.StateColor = ShowsActive() ? clRed : clBlack;
    return F;
}

/*
 * Draws and runs the two row buttons that fill or empty the sampler, with one class for both and
 * FEmpties choosing the direction. StateAllowsAction judges the state of the linked target, Face
 * turns that state into caption, colour and edge, and Press sends the action. While a movement
 * runs, either button acts as a stop button. Checking a button also writes its allowed flag into
 * the target, so drawing has that side effect.
 */
#include "samplers/QKFillingButtons.h"

#include "comp/QKBusyGuard.h"
#include "samplers/QKFillingTarget.h"

#include <QPainter>

namespace {
constexpr int TextLeftOfMiddle = 5;
constexpr int TextDy = 5;
constexpr TColor clGray = 0x808080;
const QString StopText = QStringLiteral("STOP");
} // namespace

TQKFillingButton::TQKFillingButton(TQKDeviceContext& Device, quint16 Type, const QString& Caption,
                                   const QString& Action, bool Empties)
    : TQKCommandButton(Device, Type, Caption), FAction(Action), FEmpties(Empties)
{
}

TQK32786::TQK32786(TQKDeviceContext& Device)
    : TQKFillingButton(Device, 32786, QStringLiteral("Button: Fill Sampler"), QStringLiteral("Fill Sampler"),
                       false)
{
}

TQK32787::TQK32787(TQKDeviceContext& Device)
    : TQKFillingButton(Device, 32787, QStringLiteral("Button: Empty Sampler"),
                       QStringLiteral("Empty Sampler"), true)
{
}

// Null when nothing is linked or the linked component does not implement the interface; callers
// have to test for it.
TQKFillingTarget* TQKFillingButton::Target() const
{
    return dynamic_cast<TQKFillingTarget*>(TargetComp);
}

bool TQKFillingButton::ActionAllowed() const
{
    // While the device is busy the state is not asked at all, so the target's allowed flags keep
    // their last values.
    return !Device.Busy() && StateAllowsAction();
}

bool TQKFillingButton::StateAllowsAction() const
{
    TQKFillingTarget* T = Target();
    if (!T || T->ButtonBusy())
        return false;
    const bool Blocked = T->ProgramActive() || T->DepthProgramSwitching();
    // A full sampler can still be emptied, never filled; no movement stops
    // while it is full or a program runs.
    const bool StopAllowed = !(Blocked || T->IsFull());
    if (!T->DeviceIdle()) {
        T->SetStopAllowed(StopAllowed);
        return StopAllowed;
    }
    // For a full, idle sampler with no program running, StopAllowed is false: Fill is refused,
    // while Empty looks only at Blocked and is allowed.
    const bool Allowed = FEmpties ? !Blocked : StopAllowed;
    if (FEmpties)
        T->SetEmptyAllowed(Allowed);
    else
        T->SetFillAllowed(Allowed);
    return Allowed;
}

TQKCommandButton::TFace TQKFillingButton::Face() const
{
    const TQKFillingTarget* T = Target();
    TFace F;
    F.EdgePressed = T && T->ButtonBusy();
    // Without a target the button keeps its own caption, drawn gray because ActionAllowed is then
    // false.
    F.Action = (!T || T->DeviceIdle()) ? FAction : StopText;
    F.ActionColor = ActionAllowed() ? clBlack : clGray;
    return F;
}

void TQKFillingButton::DrawName(QPainter& P, const QRect& Rect)
{
    if (!Device.DeviceConnected()) {
        FillRectColor(P, Rect, clBtnFace);
        return;
    }
    const TFace F = Face();
    P.setBrush(ColorFromTColor(clBtnFace));
    DrawEdge(P, Rect, SelectionEdges[F.EdgePressed ? 1 : 0], BF_MIDDLE | BF_RECT);
    const QRect R = ShrinkRect(Rect, 1);
    // The text is not centred but starts 5 pixels left of the middle: for left 0 and right 79 the
    // middle is 40 and the text begins at 35.
    const int M = (R.left() + R.right() + 1) / 2;
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(F.ActionColor));
    TextOutAt(P, M - TextLeftOfMiddle, R.top() + TextDy, F.Action, R);
}

void TQKFillingButton::Press()
{
    // The row click and the filling dialog have checked that no other
    // command runs; the dialog's own sequence holds Busy around the press.
    TQKFillingTarget* T = Target();
    if (!T || !Enabled || !StateAllowsAction())
        return;
    // Read before the command is sent, so that start or stop is decided by the state the button
    // was pressed in.
    const bool Idle = T->DeviceIdle();
    {
        TQKBusyGuard Guard(Device);
        // Set before the repaint, so the button shows its pressed edge while the command runs. It
        // is not cleared here; the target's data frames do that.
        T->SetButtonBusy(true);
        Repaint();
        if (Idle)
            FEmpties ? T->EmptySampler() : T->FillSampler();
        else
            T->StopFilling();
    }
    // Outside the guard's scope on purpose of drawing: ActionAllowed grays the caption as long as
    // the device counts as busy.
    T->RepaintButtons();
    T->UpdateFillingDialog();
    T->UpdateProgramButtons();
}

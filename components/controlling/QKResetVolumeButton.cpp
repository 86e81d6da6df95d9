/*
 * Draws a push button and, on a left click, sends a reset command to as many as two linked
 * channels. The links are plain pointers set through SetLink, and Press skips those that are null.
 * Pressing serves both as the lock against a nested press and as the state that DrawName reads to
 * choose the edge.
 */
#include "controlling/QKResetVolumeButton.h"

#include "comp/QKBusyGuard.h"
#include "comp/QKCommandCodes.h"

#include <QPainter>

namespace {
constexpr int NameLeft = 7;
constexpr int TextDy = 5;
constexpr int TextHalfWidth = 25;
const QString Caption = QStringLiteral("Reset Volume");
} // namespace

TQK32782::TQK32782(TQKDeviceContext& Device)
    : TQKDevCompButton(Device, {Type, QStringLiteral("TQK32782"), QStringLiteral("Button: Reset Volume"),
                                QString(), clBlack, 0.0})
{
    NameRect = RowRect(NameLeft, 0, Width, Height);
}

void TQK32782::SetCompWidth(int NewWidth)
{
    TQKDevCompButton::SetCompWidth(NewWidth);
    // QRect::bottom() is one less than top plus height, so the + 1 restores the exclusive lower
    // edge.
    NameRect = RowRect(NameRect.left(), NameRect.top(), Width, NameRect.bottom() + 1);
}

bool TQK32782::Press()
{
    // A refused press also returns false, although nothing was sent and nothing is logged.
    if (Pressing || !Enabled)
        return false;
    TQKBusyGuard Guard(Device);
    Pressing = true;
    Repaint();
    bool Ok = true;
    // A failed first reset does not keep the second from being sent. Any result other than 1
    // counts as a failure, and without links the loop sends nothing and Press returns true.
    for (TQKDevComp* Volume : {TargetComp, SecondTargetComp})
        if (Volume && Device.SendCommand(CompPayload(Volume->CompType, cmdResetVolume)) != 1) {
            Ok = false;
            Device.DebugLog(QStringLiteral("Reset Volume failed: ") + Volume->CompName);
        }
    Pressing = false;
    Repaint();
    return Ok;
}

void TQK32782::Paint(QPainter& P)
{
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);
    DrawName(P, NameRect);
}

void TQK32782::DrawName(QPainter& P, const QRect& Rect)
{
    P.setBrush(ColorFromTColor(clBtnFace));
    DrawEdge(P, Rect, SelectionEdges[Pressing ? 1 : 0], BF_MIDDLE | BF_RECT);
    const QRect R = ShrinkRect(Rect, 1);
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(Device.DeviceConnected() ? clWindowText : clGrayText));
    TextOutAt(P, (R.right() + 1 - R.left()) / 2 - TextHalfWidth, R.top() + TextDy, Caption, R);
}

void TQK32782::MouseDown(const TQKMouseEvent& E)
{
    // The reset starts on button down, not on release. Busy and connection state are tested here
    // because Press itself looks only at Pressing and Enabled.
    if (E.Button == Qt::LeftButton && Enabled && !Device.Busy() && Device.DeviceConnected() &&
        PointOnRect(NameRect, E.Pos))
        Press();
}

void TQK32782::MouseUp(const TQKMouseEvent& E)
{
    if (E.Button != Qt::LeftButton)
        return;
    Pressed = false;
    Repaint();
}

bool TQK32782::SetLink(TCompLink Link, TQKDevComp* Target)
{
    // Any other link kind is refused and leaves both pointers as they were.
    if (Link == TCompLink::Target)
        TargetComp = Target;
    else if (Link == TCompLink::SecondTarget)
        SecondTargetComp = Target;
    else
        return false;
    return true;
}

TQKDevComp* TQK32782::GetLink(TCompLink Link) const
{
    if (Link == TCompLink::Target)
        return TargetComp;
    if (Link == TCompLink::SecondTarget)
        return SecondTargetComp;
    return nullptr;
}

/*
 * Draws a two-word button from the Face of the derived type and turns a left click into its Press.
 * NameRect is both the painted and the clickable area, so it has to follow each change of the
 * row's width.
 */
#include "controlling/QKCommandButton.h"

#include <QPainter>

namespace {
constexpr int NameLeft = 7;
constexpr int TextDy = 5;
// The state word starts this far left of the middle, the action word this
// far right of it.
constexpr int StateLeftOfMiddle = 100;
constexpr int ActionRightOfMiddle = 5;
} // namespace

TQKCommandButton::TQKCommandButton(TQKDeviceContext& Device, quint16 Type, const QString& Caption)
    : TQKDevCompButton(
          Device, {Type, QStringLiteral("TQK") + QString::number(Type), Caption, QString(), clBlack, 0.0})
{
    NameRect = RowRect(NameLeft, 0, Width, Height);
}

void TQKCommandButton::SetCompWidth(int NewWidth)
{
    TQKDevCompButton::SetCompWidth(NewWidth);
    // QRect::bottom() is the last row inside, while RowRect takes the edge after it: for a height
    // of 20 bottom() is 19, and without the + 1 each resize would cost a pixel.
    NameRect = RowRect(NameRect.left(), NameRect.top(), Width, NameRect.bottom() + 1);
}

void TQKCommandButton::Paint(QPainter& P)
{
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);
    DrawName(P, NameRect);
}

void TQKCommandButton::DrawName(QPainter& P, const QRect& Rect)
{
    if (!Device.DeviceConnected() && !FaceWhileDisconnected()) {
        FillRectColor(P, Rect, clBtnFace);
        return;
    }
    const TFace F = Face();
    P.setBrush(ColorFromTColor(clBtnFace));
    DrawEdge(P, Rect, SelectionEdges[F.EdgePressed ? 1 : 0], BF_MIDDLE | BF_RECT);
    const QRect R = ShrinkRect(Rect, 1);
    // M ends the left half and starts the right one. For R from 8 to 299 it is 154, so the state
    // word starts at 54 and the action word at 159.
    const int M = (R.left() + R.right() + 1) / 2;
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(F.StateColor));
    TextOutAt(P, M - StateLeftOfMiddle, R.top() + TextDy, F.State,
              RowRect(R.left(), R.top(), M, R.bottom() + 1));
    P.setPen(ColorFromTColor(F.ActionColor));
    TextOutAt(P, M + ActionRightOfMiddle, R.top() + TextDy, F.Action,
              RowRect(M, R.top(), R.right() + 1, R.bottom() + 1));
}

void TQKCommandButton::MouseDown(const TQKMouseEvent& E)
{
    // The action runs when the button goes down, not on release.
    if (E.Button == Qt::LeftButton && Enabled && ActionAllowed() && !Device.Busy() &&
        Device.DeviceConnected() && PointOnRect(NameRect, E.Pos))
        Press();
}

void TQKCommandButton::MouseUp(const TQKMouseEvent& E)
{
    if (E.Button != Qt::LeftButton)
        return;
    // The pointer's position is not checked, so a release outside the row clears the pressed state
    // too.
    Pressed = false;
    Repaint();
}

bool TQKCommandButton::SetLink(TCompLink Link, TQKDevComp* Target)
{
    // Other links are refused with false; a null Target clears the link.
    if (Link != TCompLink::Target)
        return false;
    TargetComp = Target;
    return true;
}

TQKDevComp* TQKCommandButton::GetLink(TCompLink Link) const
{
    return Link == TCompLink::Target ? TargetComp : nullptr;
}

#include "comp/QKDevCompControlling.h"

#include <QPainter>

namespace {
constexpr int NameLeft = 7;
constexpr int MarkRight = 5;
constexpr int TextDx = 2;
constexpr int TextDy = 5;
} // namespace

TQKDevCompControlling::TQKDevCompControlling(TQKDeviceContext& Device, const TQKCompDefaults& Defaults)
    : TQKDevComp(Device, Defaults)
{
    Height = RowHeight;
    MarkRect = RowRect(0, 0, MarkRight, Height);
    NameRect = RowRect(NameLeft, 0, DefaultNameRight, Height);
    // Every controlling component is a name button in the components window,
    // shown from the start; otherwise its dialog could not be opened at all.
    Visible = true;
    IsRow = true;
    RowVisible = true;
}

void TQKDevCompControlling::SetCompWidth(int NewWidth)
{
    Width = NewWidth;
    NameRect = RowRect(NameRect.left(), NameRect.top(), Width, NameRect.bottom() + 1);
}

void TQKDevCompControlling::Paint(QPainter& P)
{
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);
    DrawNameButton(P, NameRect);
}

void TQKDevCompControlling::MouseEnter()
{
    Hovered = true;
    Repaint();
}

void TQKDevCompControlling::MouseLeave()
{
    Hovered = false;
    Repaint();
}

void TQKDevCompControlling::DrawNameText(QPainter& P, const QRect& R, const QString& Text, TColor Color) const
{
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(Color));
    TextOutAt(P, R.left() + TextDx, R.top() + TextDy, Text, R);
}

void TQKDevCompControlling::DrawNameButton(QPainter& P, const QRect& Rect)
{
    const bool Edge = (Hovered || Pressed) && !Device.Busy();
    DrawButtonFace(P, Rect, Edge, Pressed, BF_MIDDLE | BF_RECT);
    DrawNameText(P, ShrinkRect(Rect, 1), CompName, clWindowText);
}

void TQKDevCompControlling::NameButtonDown(const TQKMouseEvent& E)
{
    if (E.Button != Qt::LeftButton || !Enabled || Device.Busy() || !PointOnRect(NameRect, E.Pos))
        return;
    Pressed = true;
    Repaint();
    NameButtonClick();
}

void TQKDevCompControlling::NameButtonUp(const TQKMouseEvent& E)
{
    if (E.Button != Qt::LeftButton)
        return;
    Pressed = false;
    Repaint();
}

void TQKDevCompControlling::NameButtonClick()
{
    // Outside controlling mode the views hold the dialog's place, and a
    // dialog opened there would stay behind once controlling mode begins.
    if (Device.ControllingMode())
        OpenControllingForm();
}

/*
 * Lays out and paints a command button as one row of the components window, with its name as the
 * push face. The constructor takes the visibility from the settings and computes the row's
 * rectangles, which SetCompWidth adjusts later. Mouse enter and leave only set a flag and ask for
 * a repaint; the next Paint turns that flag into an edge.
 */
#include "comp/QKDevCompButton.h"

#include "core/QKIniFile.h"

#include <QPainter>

namespace {
constexpr int MarkRight = 5;
constexpr int NameLeft = 7, NameRight = 78;
constexpr int ValueLeft = 80, ValueRightGap = 41, UnitRightGap = 39;
constexpr int TextDx = 2, TextDy = 5;
} // namespace

TQKDevCompButton::TQKDevCompButton(TQKDeviceContext& Device, const TQKCompDefaults& Defaults)
    : TQKDevComp(Device, Defaults)
{
    HasData = false;
    IsRow = true;
    Visible = Device.IniFile().ReadBool(SectionName(), QStringLiteral("Visible"), true);
    RowVisible = Visible;
    Height = RowHeight;
    Width = DefaultRowWidth;
    MarkRect = RowRect(0, 0, MarkRight, Height);
    NameRect = RowRect(NameLeft, 0, NameRight, Height);
    ValueRect = RowRect(ValueLeft, 0, Width - ValueRightGap, Height);
    UnitRect = RowRect(Width - UnitRightGap, 0, Width, Height);
    Pressed = false;
}

TQKDevCompButton::~TQKDevCompButton()
{
    // A button never has a value window.
    Device.IniFile().WriteBool(SectionName(), QStringLiteral("ValueWindowVisable"), false);
}

void TQKDevCompButton::SetCompWidth(int NewWidth)
{
    Width = NewWidth;
    // QRect's bottom() is the last pixel row inside, so 1 is added for the exclusive edge that
    // RowRect takes. At the default width of 250 the value part ends at 209 and the unit part
    // starts at 211.
    ValueRect = RowRect(ValueRect.left(), ValueRect.top(), Width - ValueRightGap, ValueRect.bottom() + 1);
    UnitRect = RowRect(Width - UnitRightGap, 0, Width, Height);
}

void TQKDevCompButton::Paint(QPainter& P)
{
    EraseBackground(P);
    DrawSelectionMark(P, MarkRect);
    DrawName(P, NameRect);
}

void TQKDevCompButton::MouseEnter()
{
    Hovered = true;
    Repaint();
}

void TQKDevCompButton::MouseLeave()
{
    Hovered = false;
    Repaint();
}

void TQKDevCompButton::DrawName(QPainter& P, const QRect& Rect)
{
    // Outside controlling mode, or while the device is busy, hovering still repaints but the face
    // stays plain.
    const bool Edge = (Hovered || Pressed) && Device.ControllingMode() && !Device.Busy();
    DrawButtonFace(P, Rect, Edge, Pressed, BF_MIDDLE | BF_RECT);
    const QRect R = ShrinkRect(Rect, 1);
    P.setFont(SmallRowFont());
    P.setPen(ColorFromTColor(clWindowText));
    TextOutAt(P, R.left() + TextDx, R.top() + TextDy, CompName, R);
}

void TQKDevCompButton::SetLineVisible(bool V)
{
    LineVisible = V;
    TextColor = V ? clWindowText : clGrayText;
    Repaint();
}

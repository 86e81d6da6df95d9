/*
 * Draws a name button that, while an action runs, shows a status text and a bar moving back and
 * forth beside it. SetScrolling starts the timer, each tick moves the bar and asks for a repaint,
 * and DrawNameButton paints the result. Text and bar rectangle are laid out during painting, so
 * the setters only mark the layout as dirty.
 */
#include "comp/QKDevCompContrScroll.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// Blue 255, green 181, red 108.
constexpr TColor BarColor = 16758380;
constexpr int BarGap = 16;
constexpr int BarInsetY = 7;
constexpr int BarInsetRight = 3;
// The bar's reach from the bar rectangle's left: position + 1 .. position + 21.
constexpr int BarReach = TQKDevCompContrScroll::BarWidth + 1;
} // namespace

TQKDevCompContrScroll::TQKDevCompContrScroll(TQKDeviceContext& Device, const TQKCompDefaults& Defaults)
    : TQKDevCompControlling(Device, Defaults), ScrollText(CompName)
{
    ScrollTimer.setInterval(TickMs);
    QObject::connect(&ScrollTimer, &QTimer::timeout, [this] { TimerTick(); });
}

void TQKDevCompContrScroll::SetScrolling(bool Active)
{
    if (Active)
        ScrollTimer.start();
    else
        ScrollTimer.stop();
    ScrollPos = 0;
    LayoutDirty = true;
    Scrolling = Active;
    Repaint();
}

void TQKDevCompContrScroll::SetScrollText(const QString& Text)
{
    ScrollText = Text;
    LayoutDirty = true;
    Repaint();
}

void TQKDevCompContrScroll::TimerTick()
{
    ScrollPos += ScrollForward ? StepPixels : -StepPixels;
    // Without a painter this only corrects the position and direction, so the repaint that follows
    // finds the bar inside its frame.
    DrawScrollBar(nullptr, BarRect);
    Repaint();
}

void TQKDevCompContrScroll::DrawScrollBar(QPainter* P, const QRect& R)
{
    const int Left = R.left();
    const int Right = R.right() + 1;
    // In a rectangle 60 pixels wide the furthest position is 60 - 21 = 39. A step from 38 to 40 is
    // set back to 39 and the direction turns; on the way back, -1 becomes 0 and it turns again.
    if (Right < Left + ScrollPos + BarReach) {
        ScrollForward = !ScrollForward;
        ScrollPos = Right - Left - BarReach;
    } else if (ScrollPos < 0) {
        ScrollForward = !ScrollForward;
        ScrollPos = 0;
    }
    if (!P)
        return;
    FillRectColor(*P, R, clWhite);
    const int BarLeft = Left + ScrollPos + 1;
    FillRectColor(*P, RowRect(BarLeft, R.top() + 1, BarLeft + BarWidth, R.bottom()), BarColor);
}

void TQKDevCompContrScroll::DrawNameButton(QPainter& P, const QRect& Rect)
{
    if (!Scrolling) {
        TQKDevCompControlling::DrawNameButton(P, Rect);
        return;
    }
    QRect Face = Rect;
    if (LayoutDirty) {
        LayoutDirty = false;
        P.setFont(SmallRowFont());
        const int W = QFontMetrics(P.font()).horizontalAdvance(ScrollText);
        BarRect = RowRect(Rect.left() + W + BarGap, Rect.top() + BarInsetY, Rect.right() + 1 - BarInsetRight,
                          Rect.bottom() + 1 - BarInsetY);
        Face = RowRect(Rect.left(), Rect.top(), Rect.left() + W + BarGap - 1, Rect.bottom() + 1);
    }
    FillRectColor(P, Face, clBtnFace);
    if ((Hovered || Pressed) && !Device.Busy())
        DrawEdge(P, Face, SelectionEdges[Pressed ? 1 : 0], BF_RECT);
    DrawNameText(P, ShrinkRect(Face, 1), ScrollText, clWindowText);
    P.setPen(ColorFromTColor(clBlack));
    P.setBrush(Qt::NoBrush);
    // Qt draws a one-pixel outline past the right and bottom of its rectangle, so moving only the
    // top left corner puts the frame just outside BarRect on every side.
    P.drawRect(BarRect.adjusted(-1, -1, 0, 0));
    DrawScrollBar(&P, BarRect);
}

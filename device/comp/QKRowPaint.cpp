/*
 * Paints the edges, fills, texts and tick of the component rows with a QPainter. The drawing
 * helpers that change pen or clip save and restore the painter, so the caller's settings survive.
 * Rectangles are expected as RowRect builds them, with QRect's inclusive right and bottom being
 * the last pixels drawn.
 */
#include "comp/QKRowPaint.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr TColor clBtnHighlight = 0xFFFFFF;
constexpr TColor clBtnShadow = 0xA0A0A0;

void DrawFrameLines(QPainter& P, const QRect& R, TColor TopLeft, TColor BottomRight)
{
    P.setPen(ColorFromTColor(TopLeft));
    P.drawLine(R.left(), R.top(), R.right(), R.top());
    P.drawLine(R.left(), R.top(), R.left(), R.bottom());
    P.setPen(ColorFromTColor(BottomRight));
    P.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
    // Drawn last, the bottom and right lines own the two corners they share with the top and left
    // ones.
    P.drawLine(R.right(), R.top(), R.right(), R.bottom());
}
} // namespace

void DrawEdge(QPainter& P, const QRect& R, int Edge, int Flags)
{
    if (R.isEmpty())
        return;
    P.save();
    if (Flags & BF_MIDDLE)
        P.fillRect(R, P.brush());
    // Either sunken bit puts the shadow at the top left: SelectionEdges[1] is 0x2, so a pressed
    // button looks sunken, while 0x4 for hovered looks raised.
    const bool Sunken = (Edge & (BDR_SUNKENOUTER | BDR_SUNKENINNER)) != 0;
    DrawFrameLines(P, R, Sunken ? clBtnShadow : clBtnHighlight, Sunken ? clBtnHighlight : clBtnShadow);
    P.restore();
}

void FillRectColor(QPainter& P, const QRect& R, TColor Color)
{
    if (!R.isEmpty())
        P.fillRect(R, ColorFromTColor(Color));
}

QRect RowRect(int Left, int Top, int Right, int Bottom)
{
    // RowRect(0, 0, 10, 5) gives right() 9 and bottom() 4, a width of 10 and a height of 5.
    return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

QRect ShrinkRect(const QRect& R, int By)
{
    return R.adjusted(By, By, -By, -By);
}

bool PointOnRect(const QRect& R, const QPoint& P)
{
    // The + 1 turns the inclusive right() back into the exclusive edge: for RowRect(0, 0, 10, 5) x
    // = 10 still hits, 11 does not.
    return P.x() >= R.left() && P.x() <= R.right() + 1 && P.y() >= R.top() && P.y() <= R.bottom() + 1;
}

QFont SmallRowFont()
{
    QFont F(QStringLiteral("Small Fonts"));
    F.setPixelSize(9);
    return F;
}

QFont ValueRowFont()
{
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(19);
    F.setBold(true);
    return F;
}

void TextOutAt(QPainter& P, int X, int Y, const QString& Text, const QRect& Clip)
{
    P.save();
    if (!Clip.isNull())
        P.setClipRect(Clip);
    const QFontMetrics M(P.font());
    // drawText places the baseline, so the ascent is added to make Y the top of the text.
    P.drawText(X, Y + M.ascent(), Text);
    P.restore();
}

QImage CheckMarkImage()
{
    constexpr int Size = 14;
    QImage Img(Size, Size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before the tick is drawn.
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    P.setPen(QPen(Qt::black, 2));
    const QPoint Tick[] = {QPoint(3, 7), QPoint(6, 10), QPoint(11, 3)};
    P.drawPolyline(Tick, 3);
    return Img;
}

#pragma once
// Polylines with a pen wider than one pixel, painted fast: Qt's stroker takes
// seconds on long wide polylines, and even short pieces cost tens of ms for a
// week of samples. A time curve is mostly vertical strokes (the extent of each
// pixel column) joined by steps to the next column, so vertical and horizontal
// segments are filled as rectangles the pen's width wide, a step of one pixel
// across as two of them, and only the remaining slanted segments are stroked.
// The result is within a pixel of the plain wide-pen polyline.

#include <QColor>
#include <QLine>
#include <QPolygon>
#include <QRect>
#include <vector>

class QPainter;

class TQKWidePenPainter
{
  public:
    // Paints Lines as Painter.drawPolyline would with QPen(Colour, Width) (square caps), within a
    // pixel; leaves that pen set.
    void Paint(QPainter& Painter, const std::vector<QPolygon>& Lines, const QColor& Colour, int Width);

  private:
    // CapA, CapB: the point is an end of its polyline.
    void AddSegment(QPoint A, QPoint B, bool CapA, bool CapB, int Width);
    // A vertical or horizontal segment as one rectangle.
    void AddStraight(QPoint A, QPoint B, bool CapA, bool CapB, int Width);

    std::vector<QRect> FRects;
    std::vector<QLine> FSlanted;
};

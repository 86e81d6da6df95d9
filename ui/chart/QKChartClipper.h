#pragma once
// Clipping of a polyline to the band every drawn coordinate must stay in:
// the Y clipper cuts against -1000 <= y <= 3000 (x is already limited), the
// XY clipper against the square -1000..3000 in both directions.

#include <QPoint>
#include <QPolygon>
#include <vector>

// Collects move-to and line-to calls as polylines.
class TQKPolylineSink
{
  public:
    void MoveTo(QPoint P);
    void LineTo(QPoint P);
    // Ends the current polyline; drawn polylines have at least two points.
    void Flush();
    const std::vector<QPolygon>& Lines() const { return FLines; }
    void Clear();

  private:
    std::vector<QPolygon> FLines;
    QPolygon FCurrent;
    QPoint FPen;
};

void ClipPolylineY(const QPoint* Points, int N, TQKPolylineSink& Sink);
void ClipPolylineXY(const QPoint* Points, int N, TQKPolylineSink& Sink);

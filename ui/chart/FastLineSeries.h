#pragma once
// A channel's curve: draws straight from its point lists; holds no values.

#include "chart/QKChartClipper.h"
#include "chart/QKWidePenPainter.h"

#include <QColor>
#include <QString>
#include <vector>

class QPainter;
class TQKChartAxis;
class TQKChartCore;
class TQKMessDataList;

class TFastLineSeries
{
  public:
    TFastLineSeries() = default;
    virtual ~TFastLineSeries() = default;

    TQKMessDataList* XList = nullptr; // not owned
    TQKMessDataList* YList = nullptr; // not owned
    TQKChartAxis* HorizAxis = nullptr;
    TQKChartAxis* VertAxis = nullptr;
    QString Title;
    bool Active = true;
    bool DrawAllPoints = true; // stored only: the drawing is always the same
    bool IgnoreNulls = true;   // stored only
    bool AutoRepaint = true;

    QColor Color() const { return FColor; }
    // The series colour and the line pen colour are one.
    void SetColor(const QColor& C) { FColor = C; }
    int PenWidth() const { return FPenWidth; }
    void SetPenWidth(int W) { FPenWidth = W < 1 ? 1 : W; }

    // A fast line never reports a click.
    int Clicked(int X, int Y) const { return -1; }

    // Draws the curve of the chart's mode, refreshing the chart's pixel cache when dirty.
    void DrawValues(QPainter& Painter, TQKChartCore& Chart);
    // The two halves of DrawValues: the curve's clipped polylines from the lists (no painting,
    // safe to run for several series at once once the chart's cache is fresh), then the painting.
    void Collect(TQKChartCore& Chart);
    void Paint(QPainter& Painter) const;
    // The clipped polylines of the last drawing (for tests and printing).
    const std::vector<QPolygon>& LastLines() const { return FSink.Lines(); }

  private:
    QColor FColor = Qt::red;
    int FPenWidth = 1;
    std::vector<QPoint> FBuffer;
    TQKPolylineSink FSink;
    mutable TQKWidePenPainter FWidePainter; // scratch of Paint
};

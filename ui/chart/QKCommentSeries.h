#pragma once
// The comments of a session as small boxes along the bottom edge of the plot,
// coloured by kind; a click on a box names the comment.

#include <QColor>

class QPainter;
class TQKChartAxis;
class TQKMessDataList;

class TQKCommentSeries
{
  public:
    TQKMessDataList* XList = nullptr;  // the device's comment marks, not owned
    TQKChartAxis* HorizAxis = nullptr; // the chart's bottom axis
    TQKChartAxis* VertAxis = nullptr;  // a hidden axis with tick length 0
    bool Active = true;
    QColor Color = QColor(0xFF, 0xFF, 0x00); // also the pen colour

    // Comment index (record i gives i - 1) of the first box that holds the point, else -1.
    int MarkerAt(int X, int Y, int PlotBottom) const;
    void DrawMarkers(QPainter& Painter, int PlotBottom) const;
    void DrawMarker(QPainter& Painter, int Index, int PlotBottom) const;

    static QColor KindColor(int Tag);
};

#pragma once
// The time graph and pressure graph window: a thin shell that paints the chart
// core into a buffered picture, draws the cursor line and the zoom rectangle on
// the screen only, turns mouse and wheel input into zooms, pans and cursor
// moves, and keeps the two scroll bars in step with the visible range.

#include "chart/FastLineSeries.h"
#include "chart/QKChartCore.h"
#include "chart/QKChartCursor.h"
#include "chart/QKChartHost.h"
#include "chart/QKChartZoom.h"
#include "chart/QKCommentSeries.h"
#include "controls/QKChartScrollBar.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TQKChart : public QWidget, public TQKChartCore
{
    Q_OBJECT
  public:
    using TBarFactory = std::function<std::unique_ptr<TQKChartScrollBar>(Qt::Orientation, QWidget* Parent)>;

    explicit TQKChart(TQKChartHost& Device, QWidget* Parent = nullptr, TBarFactory MakeBar = {});
    ~TQKChart() override;

    TQKChartHost& Device;
    bool Online = false;
    bool ScrollSync = true;
    double PressureOffset = 0;
    std::unique_ptr<TQKChartScrollBar> VerticalBar;
    std::unique_ptr<TQKChartScrollBar> HorizontalBar;

    // Settings the views make.
    bool UpLeftZooms = false;    // a rectangle drawn towards the upper left zooms instead of undoing
    bool MouseWheelZoom = false; // wheel events of the chart itself go to WheelUp/WheelDown
    bool PrintProportional = false;
    int PrintMargin = 5;
    QColor ZoomPenColor = Qt::black;
    QColor BackColor = Qt::white;

    // Series and axes (owned by the chart; the channels free theirs through Remove...).
    TFastLineSeries* AddFastLineSeries();
    void RemoveSeries(TFastLineSeries* Series);
    const std::vector<std::unique_ptr<TFastLineSeries>>& Series() const { return FSeries; }
    TQKCommentSeries* AddCommentSeries();
    void RemoveCommentSeries(TQKCommentSeries* Series);

    // The chart's series-click event: only comment marks report clicks.
    std::function<void(TQKCommentSeries* Series, int ValueIndex, Qt::MouseButton Button,
                       Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers, int X, int Y)>
        OnClickSeries;

    TQKChartZoom& Zoom() { return FZoom; }
    TQKChartCursor& Cursor() { return FCursor; }

    // Operations of the graph.
    // Switched on, the line stands on the device's cursor sample, so the arrow keys move it from a sample.
    void SetCursorLine(bool Enabled);
    void MoveCursorBy(double Delta) { FCursor.MoveCursorBy(Delta); }
    void UndoZoom() { FZoom.UndoZoom(); }
    void ZoomToAll();
    void ZoomInStep() { FZoom.ZoomInStep(); }
    void ZoomOutStep() { FZoom.ZoomOutStep(); }
    void ZoomInAt(int X, int Y) { FZoom.ZoomInAt(X, Y); }
    void ZoomOutAt(int X, int Y) { FZoom.ZoomOutAt(X, Y); }
    void ZoomToFullTime() { FZoom.ZoomToFullTime(); }
    void ResetSavedTimeRange() { FZoom.ResetSavedTimeRange(); }
    void SetSavedTimeRange(double Min, double Max) { FZoom.SetSavedTimeRange(Min, Max); }
    void ScrollBottomAxes(double Min, double Max) { FZoom.ScrollBottomAxes(Min, Max); }
    void ScrollVerticalAxes(double Min, double Max) { FZoom.ScrollVerticalAxes(Min, Max); }
    // The library's axis scroll: the bottom axis moves by Delta (days), nothing else is checked.
    void ScrollBottomAxis(double Delta);
    void WheelDown(QPoint MousePos) { ZoomOutAt(MousePos.x(), MousePos.y()); }
    void WheelUp(QPoint MousePos) { ZoomInAt(MousePos.x(), MousePos.y()); }
    void AfterUndoZoom();
    void HorizontalScroll(TScrollCode ScrollCode, qint64& ScrollPos);
    void VerticalScroll(TScrollCode ScrollCode, qint64& ScrollPos);

    // Draws axes, curves and comment marks into Target (screen buffer, print, PDF); no cursor line.
    void render(QPainter& Painter, const QRect& Target);
    // The plot rectangle the chart would have inside Target.
    QRect PlotRectFor(const QRect& Target) const;

    // Hooks
    void CursorMoved() override;
    void BottomRangeChanged(double Min, double Max) override;
    void LeftRangeChanged(double Min, double Max) override;
    void ZoomCustomAxes(int PixelA, int PixelB) override;
    void BeforeZoomScroll() override;
    void DrawCursorLine() override;
    void EraseCursorLine(int X) override;
    void Repaint() override;

  protected:
    void paintEvent(QPaintEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void mouseDoubleClickEvent(QMouseEvent* E) override;
    void wheelEvent(QWheelEvent* E) override;

  private:
    void LayOut(const QRect& Target);
    void RenderBuffer();
    void CollectCurves();
    bool ClickComment(QMouseEvent* E);
    int CommentAt(int X, int Y, TQKCommentSeries** Hit) const;

    TQKChartZoom FZoom;
    TQKChartCursor FCursor;
    std::vector<std::unique_ptr<TFastLineSeries>> FSeries;
    std::vector<std::unique_ptr<TQKCommentSeries>> FComments;
    QImage FBuffer;
    bool FBufferDirty = true;
    bool FRepaintSuspended = false;
    bool FZooming = false;
    QPoint FZoomStart, FZoomEnd;
    bool FPanning = false;
    bool FPanMoved = false;
    QPoint FPanStart, FPanLast;
};

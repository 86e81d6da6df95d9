#pragma once
// The zoom controller: zoom rectangles with span limits and held states,
// zoom steps, zoom around the mouse, undo, full-range zoom, saved time ranges,
// scrolling of the axes by pixels and panning.

#include <QRect>
#include <functional>

// A zoom rectangle by its corners in pixels (X1, Y1 are the far edges).
struct TQKZoomRect
{
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    static TQKZoomRect FromPlot(const QRect& R)
    {
        return {R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
    }
    TQKZoomRect Normalised() const;
};

class TQKChartAxis;
class TQKChartCore;

class TQKChartZoom
{
  public:
    explicit TQKChartZoom(TQKChartCore& Chart) : C(Chart) {}

    // The zoom to a rectangle in pixels (drawn with the mouse, a step or the wheel), by mode.
    void ZoomRect(TQKZoomRect R);
    void ZoomTimeRect(TQKZoomRect R);
    void ZoomPressureRect(TQKZoomRect R);
    void ZoomInStep();
    void ZoomOutStep();
    void ZoomInAt(int X, int Y);
    void ZoomOutAt(int X, int Y);
    void UndoZoom();
    void ZoomToFullTime();
    void ResetSavedTimeRange();
    void SetSavedTimeRange(double Min, double Max);
    void ScrollVerticalAxes(double Min, double Max);
    void ScrollBottomAxes(double Min, double Max);
    // One step of panning: the axes follow the mouse from (OldX, OldY) to (NewX, NewY).
    void PanBy(int OldX, int OldY, int NewX, int NewY);

    // May change a panned axis's new range or refuse the move (returns false).
    std::function<bool(TQKChartAxis& Axis, double& Min, double& Max)> OnAllowScroll;

  private:
    void ZoomStandardRect(TQKZoomRect R);
    void ZoomAround(int X, int Y, int Direction);
    void ApplyTimeBottom(double Lo, double Hi);
    void MoveAxisByPixels(TQKChartAxis& Axis, int Shift);
    void PanAxis(TQKChartAxis& Axis, int OldPixel, int NewPixel);

    TQKChartCore& C;
};

// Moves Lo and Hi apart or together about their centre to the span Target.
void SetSpanAboutCentre(double& Lo, double& Hi, double Target);

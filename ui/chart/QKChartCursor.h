#pragma once
// The cursor line: a vertical line on the screen that marks the current sample.
// It is grabbed within one pixel, dragged, snapped to whole raster steps, kept in
// view, and moved by keys, scrolling the view when it would leave it.

class TQKChartCore;

class TQKChartCursor
{
  public:
    explicit TQKChartCursor(TQKChartCore& Chart) : C(Chart) {}

    // Within one pixel of the line (and the line is on).
    bool InGrabBand(int X) const;
    // The drawing rule run at the end of every paint: recomputes the pixel when asked to
    // or when the line left the band, reports a move, and says whether to draw.
    bool PrepareDraw();
    // Mouse: grab, drag to X (only with the left button alone), release.
    bool Grab(int X);
    void DragTo(int X, bool LeftButtonAlone);
    void Release();
    // After panning: the axis moves by less than one raster step so that the line shows a whole step.
    void AlignAfterPan();
    // Keys: Delta in days.
    void MoveCursorBy(double Delta);

  private:
    bool InDrawBand(int X) const;
    double ValueAtCursorPixel() const;

    TQKChartCore& C;
};

// Whole seconds of a date-time: Trunc(v * 86400 + 0.5) / 86400.
double SnapToSecond(double V);

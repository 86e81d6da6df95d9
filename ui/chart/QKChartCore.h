#pragma once
// The chart without its window: axes, plot rectangle, zoom and cursor state,
// saved scales and the pixel caches. The chart widget derives from it and
// overrides the hooks; tests drive it directly.

#include "chart/QKChartAxis.h"
#include "chart/QKChartTypes.h"

#include <QRect>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <vector>

class TQKMessDataList;

struct TQKAxisScale
{
    bool Automatic = true;
    bool AutomaticMinimum = true;
    bool AutomaticMaximum = true;
    double Minimum = 0;
    double Maximum = 1;
};

class TQKChartCore
{
  public:
    TQKChartCore();
    virtual ~TQKChartCore();
    TQKChartCore(const TQKChartCore&) = delete;
    TQKChartCore& operator=(const TQKChartCore&) = delete;

    // Panel fields
    TChartMode ChartMode = cmStandard;
    double DataStart = 0;
    double DataEnd = 0;
    int FirstVisibleIndex = 0;
    int LastVisibleIndex = 0;
    int LastIndex = 0;
    TQKMessDataList* PointList = nullptr; // not owned
    bool PixelCacheDirty = true;
    // The pixel columns of the x pixel cache of FirstVisibleIndex..LastVisibleIndex, read by every curve:
    // how many indices they cover, where each begins (relative to FirstVisibleIndex, ascending, 0 first)
    // and its pixel.
    int VisibleXCount() const { return FXCount; }
    const std::vector<int>& VisibleXColumns() const { return FXColumns; }
    const std::vector<int>& VisibleXColumnPixels() const { return FXColumnPixels; }

    // Chart fields
    int BottomAxisIndex = 1;
    quint8 BottomMinLimit = zlFree;
    quint8 BottomMaxLimit = zlFree;
    quint8 LeftMinLimit = zlFree;
    quint8 LeftMaxLimit = zlFree;
    std::function<void(TQKChartCore* Sender)> OnAfterUndoZoom;
    bool SaveScalesPending = true;
    bool CursorLineEnabled = false;
    int CursorPixel = 0;
    double CursorValue = 0;
    bool CursorRecalc = false;
    bool CursorDragging = false;
    double SavedLeftMin = 0;
    double SavedLeftMax = 0;
    double Raster = 1.0;
    bool Zoomed = false;

    // Margins in pixels, as the views set them.
    int MarginLeft = 0;
    int MarginTop = 0;
    int MarginRight = 0;
    int MarginBottom = 0;

    TQKChartAxis& BottomAxis() { return *FBottom; }
    TQKChartAxis& LeftAxis() { return *FLeft; }
    const TQKChartAxis& BottomAxis() const { return *FBottom; }
    const TQKChartAxis& LeftAxis() const { return *FLeft; }
    TQKChartAxis* AddCustomAxis(bool Horizontal);
    void RemoveCustomAxis(TQKChartAxis* Axis);
    const std::vector<std::unique_ptr<TQKChartAxis>>& CustomAxes() const { return FCustom; }
    // Left, bottom, then the custom axes in creation order (the order of the saved scales).
    std::vector<TQKChartAxis*> AllAxes() const;

    // The plot rectangle (right and bottom exclusive); sets every axis's pixel span.
    void SetChartRect(const QRect& R);
    const QRect& ChartRect() const { return FChartRect; }
    int ControlWidth = 0;
    int ControlHeight = 0;

    void SetAxisRange(TQKChartAxis& Axis, double Min, double Max);
    void SaveScales();
    void SaveScalesIfPending();
    void RestoreScales();
    bool HasSavedScales() const { return !FSavedScales.empty(); }
    TQKAxisScale* SavedScale(int Index);
    double Snapped(double V) const;
    void ResetLimits();

    // Hooks (empty here).
    virtual void CursorMoved() {}
    virtual void BottomRangeChanged(double Min, double Max) {}
    virtual void LeftRangeChanged(double Min, double Max) {}
    virtual void ZoomCustomAxes(int PixelA, int PixelB) {}
    virtual void BeforeZoomScroll() {}
    virtual void DrawCursorLine() {}
    virtual void EraseCursorLine(int X) {}
    virtual void Repaint() {}
    virtual void UpdateXPixelCache();
    virtual void UpdateYPixelCache();

    // Threads a redraw may use (the caller's included), from a pool every chart shares.
    int DrawThreads() const { return FDrawThreads; }
    void SetDrawThreads(int Threads);
    QThreadPool* DrawPool() const;

  private:
    void LayOutAxis(TQKChartAxis& Axis);

    std::unique_ptr<TQKChartAxis> FBottom;
    std::unique_ptr<TQKChartAxis> FLeft;
    std::vector<std::unique_ptr<TQKChartAxis>> FCustom;
    std::vector<TQKAxisScale> FSavedScales;
    int FXCount = 0;
    std::vector<int> FXColumns;
    std::vector<int> FXColumnPixels;
    QRect FChartRect;
    int FDrawThreads = 1;
};

// Every custom axis shows the values that lie between the two pixels at its current scale.
void ZoomCustomAxesToPixels(TQKChartCore& Chart, int PixelA, int PixelB);
// Visible index range of the time graph: the samples at Min and Max, widened by Margin and
// clamped to 0..Last. Found from the times, not the stamps, which gap samples leave at 0.
void VisibleIndexRange(double DataStart, int Last, double Min, double Max, int Margin, int& First,
                       int& LastVisible);

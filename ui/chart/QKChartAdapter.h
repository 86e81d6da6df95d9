#pragma once
// One chart widget in the three roles the rest of the program sees: the
// chart the channels build their series and axes on, the chart the device
// moves (cursor, zoom keys, rescale, following the newest sample), and the
// host the chart reads the device's session through. The graph lives in a
// panel with its two scroll bars, right and below.

#include "chart/QKChart.h"
#include "chart/QKChartHost.h"
#include "interfaces/QKViewFactoryIntf.h"

#include <QPointer>
#include <memory>
#include <vector>

class QWidget;
class TQKDevice;
class TQKScrollBar;
class TQKChartAxisAdapter;

class TQKChartAdapter : public TQKViewChart, public TQKChartHost
{
  public:
    // A time graph over the time stamps or a pressure graph over the pressures, in Parent.
    TQKChartAdapter(TQKDevice& Device, QWidget* Parent, TChartMode Mode, TQKMessDataList* PointList);
    ~TQKChartAdapter() override;
    TQKChartAdapter(const TQKChartAdapter&) = delete;
    TQKChartAdapter& operator=(const TQKChartAdapter&) = delete;

    TQKChart& Chart() { return *FChart; }
    QWidget* Panel() const { return FPanel; }
    TQKScrollBar* HorizontalScrollBar() const;
    TQKScrollBar* VerticalScrollBar() const;
    TQKCommentSeries* CommentSeries() const { return FComments; }

    // --- what the chart reads of the device ---
    double SessionStart() const override;
    int SampleCount() const override;
    int CursorSample() const override;
    bool Online() const override;
    QWidget* DiagramWindow() const override { return FPanel; }
    void SetRescaleCountdown(int Count) override;
    void ShowCursorSample(int Sample) override;

    // --- what the channels build ---
    TQKChartSeriesIntf* CreateSeries(const TQKSeriesSpec& Spec) override;
    TQKChartAxisIntf* AddCustomAxis(const TQKAxisSpec& Spec) override;
    void BindSeriesToAxis(TQKChartSeriesIntf* Series, TQKChartAxisIntf* Axis) override;
    void UndoZoom() override;

    // --- what the device calls ---
    void MoveCursorBy(double Days) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void SetOnline(bool Online) override;
    void Rescale() override;

    // --- the pressure channel ---
    void SetLeftAxisInverted(bool Inverted) override;
    void SetLeftAxisRange(double Min, double Max) override;
    void SetVerticalOffset(double Offset) override;
    // The bar's maximum and page := N hundredths, at least 1.
    void SetVerticalScroll(int N) override;
    void SetLeftColorStrip(TColor Color) override;

    // --- the views ---
    void SetRepaintHeld(bool Held) override;
    void SetCursorLine(bool Enabled) override;
    void SetLastIndex(int Index) override;
    void SetDataEnd(TDateTime End) override;
    void SetDataRange(TDateTime Start, TDateTime End) override;
    void SetVisibleIndexRange(int First, int Last) override;
    int VisibleIndexSpan() const override;
    bool Zoomed() const override;
    double BottomMin() const override;
    double BottomMax() const override;
    void SetBottomAxisRange(double Min, double Max) override;
    void ScrollBottomAxis(double Delta) override;
    void BottomRangeChanged(double Min, double Max) override;
    void SetHorizontalBarMax(qint64 Max) override;
    void SetHorizontalPageToMax() override;
    void SetSavedTimeRange(TDateTime Min, TDateTime Max) override;
    void ResetSavedTimeRange() override;
    void ZoomToAll() override;
    void SetPressureAxis(const TQKPressureAxisSpec& Spec) override;
    bool IsPressureGraph() const override;
    void CreateCommentSeries(TQKMessDataList* Marks) override;
    bool HasCommentSeries() const override { return FComments != nullptr; }
    void Repaint() override;
    void Show() override;

  private:
    void SetUpTimeGraph();
    void SetUpPressureGraph();

    TQKDevice& FDevice;
    QPointer<QWidget> FPanel;
    std::unique_ptr<TQKChart> FChart;
    std::vector<std::unique_ptr<TQKChartAxisAdapter>> FAxes;
    TQKCommentSeries* FComments = nullptr;
};

// Decimals of a number format such as "0.000".
int DecimalsOfFormat(const QString& Format);

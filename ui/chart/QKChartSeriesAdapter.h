#pragma once
// A channel's fast-line series and custom axis as the channel sees them.
// The series belongs to the channel: deleting it takes it off the chart (and
// does nothing once the chart is gone); the axis belongs to the chart.

#include "interfaces/QKChartIntf.h"

#include <QPointer>

class TQKChart;
class TQKChartAxis;
class TFastLineSeries;

class TQKChartSeriesAdapter : public TQKChartSeriesIntf
{
  public:
    TQKChartSeriesAdapter(TQKChart& Chart, TFastLineSeries& Series);
    ~TQKChartSeriesAdapter() override;

    bool Active() const override;
    void SetActive(bool Active) override;
    int LineWidth() const override;
    void SetLineWidth(int Width) override;
    void SetColor(TColor Color) override;
    TFastLineSeries* Series() const { return FChart ? FSeries : nullptr; }

  private:
    QPointer<TQKChart> FChart;
    TFastLineSeries* FSeries;
    int FWidth; // as asked: the series holds at least 1
};

class TQKChartAxisAdapter : public TQKChartAxisIntf
{
  public:
    TQKChartAxisAdapter(TQKChart& Chart, TQKChartAxis& Axis) : FChart(&Chart), FAxis(&Axis) {}

    void SetVisible(bool Visible) override;
    void SetFormat(const QString& Format) override;
    void SetIncrement(double Increment) override;
    void SetMinMax(double Min, double Max) override;
    void SetInverted(bool Inverted) override;
    TQKChartAxis* Axis() const { return FChart ? FAxis : nullptr; }

  private:
    QPointer<TQKChart> FChart;
    TQKChartAxis* FAxis;
};

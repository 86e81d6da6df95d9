/*
 * Passes a channel's display settings on to its series and axis, then repaints the chart. FSeries
 * and FAxis are plain pointers, so after construction they are used only once the guarded FChart
 * pointer shows that the chart still exists; without it the setters leave series and axis alone.
 */
#include "chart/QKChartSeriesAdapter.h"

#include "chart/QKChart.h"
#include "chart/QKChartAdapter.h"

TQKChartSeriesAdapter::TQKChartSeriesAdapter(TQKChart& Chart, TFastLineSeries& Series)
    : FChart(&Chart), FSeries(&Series), FWidth(Series.PenWidth())
{
}

TQKChartSeriesAdapter::~TQKChartSeriesAdapter()
{
    if (FChart)
        FChart->RemoveSeries(FSeries);
}

bool TQKChartSeriesAdapter::Active() const
{
    return FChart && FSeries->Active;
}

void TQKChartSeriesAdapter::SetActive(bool Active)
{
    if (!FChart)
        return;
    FSeries->Active = Active;
    FChart->Repaint();
}

int TQKChartSeriesAdapter::LineWidth() const
{
    // This is the width asked for, which can differ from the pen width the series holds.
    return FWidth;
}

void TQKChartSeriesAdapter::SetLineWidth(int Width)
{
    // Stored before the chart check, so LineWidth reports the request even after the chart is
    // gone.
    FWidth = Width;
    if (!FChart)
        return;
    FSeries->SetPenWidth(Width);
    FChart->Repaint();
}

void TQKChartSeriesAdapter::SetColor(TColor Color)
{
    if (!FChart)
        return;
    FSeries->SetColor(ColorFromTColor(Color));
    FChart->Repaint();
}

void TQKChartAxisAdapter::SetVisible(bool Visible)
{
    if (!FChart)
        return;
    FAxis->Visible = Visible;
    FChart->Repaint();
}

void TQKChartAxisAdapter::SetFormat(const QString& Format)
{
    if (!FChart)
        return;
    // Of the whole format, only the number of decimals reaches the axis.
    FAxis->Decimals = DecimalsOfFormat(Format);
    FChart->Repaint();
}

void TQKChartAxisAdapter::SetIncrement(double Increment)
{
    if (!FChart)
        return;
    FAxis->Increment = Increment;
    FChart->Repaint();
}

void TQKChartAxisAdapter::SetMinMax(double Min, double Max)
{
    if (!FChart)
        return;
    FChart->SetAxisRange(*FAxis, Min, Max);
    FChart->Repaint();
}

void TQKChartAxisAdapter::SetInverted(bool Inverted)
{
    if (!FChart)
        return;
    FAxis->Inverted = Inverted;
    FChart->Repaint();
}

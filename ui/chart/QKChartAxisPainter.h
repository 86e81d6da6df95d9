#pragma once
// Ticks, labels and titles of the chart's axes.

#include <QRect>
#include <QString>
#include <vector>

class QFontMetrics;
class QPainter;
class TQKChartAxis;

// A date-time (days since 1899-12-30) in a format of hh, nn, ss, zzz, dd, mm, yyyy.
QString FormatChartDateTime(double DateTime, const QString& Format);
// Label step in days: the smallest of the usual time steps whose labels keep apart.
double TimeLabelStep(double SpanDays, int AxisPixels, int LabelPixels);
// Label step of a value axis: 1, 2 or 5 times a power of ten, at least MinStep when given.
double ValueLabelStep(double Span, int AxisPixels, int LabelPixels, double MinStep);
// Label values from Min to Max at multiples of Step.
std::vector<double> LabelValues(double Min, double Max, double Step);

// Width of a vertical value axis's labels: its range in its format, at least
// the room the labels always had.
int VerticalLabelWidth(const QFontMetrics& Fm, const TQKChartAxis& Axis);
// Room left of the plot that a vertical axis's ticks and labels take.
int VerticalLabelRoom(const QFontMetrics& Fm, const TQKChartAxis& Axis);
// Room left of its line that a vertical axis's ticks, labels and title take.
int VerticalTitleRoom(const QFontMetrics& Fm, const TQKChartAxis& Axis);

// Draws a visible axis along the plot rectangle: a horizontal one below it, a vertical one
// at its position (its left edge when the position is 0). Labels of a horizontal axis stay
// inside Picture, so the last one at the plot's right edge is not cut off.
void DrawChartAxis(QPainter& P, const TQKChartAxis& Axis, const QRect& Plot, const QRect& Picture);

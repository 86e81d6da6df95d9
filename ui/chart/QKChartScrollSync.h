#pragma once
// Arithmetic between axis ranges and scroll-bar places: the time bar counts
// milliseconds since the data start, the vertical bar of the time graph runs
// top-down over the master axis, the pressure bar counts hundredths.

#include "chart/QKChartTypes.h"

struct TQKBarPlace
{
    qint64 PageSize = 0;
    qint64 Position = 0;
};

// Trunc(V + 0.5) into 64 bits; NaN gives 0, far values are held at the 64-bit range.
qint64 RoundToBar(double V);
TQKBarPlace BottomRangeToBar(TChartMode Mode, double Min, double Max, double DataStart);
TQKBarPlace LeftRangeToBar(TChartMode Mode, double Min, double Max, double PressureOffset,
                           qint64 VerticalMax);
// Bar maxima, at least 1 so that an empty or reversed range still builds the bar.
qint64 TimeBarMax(double DataStart, double DataEnd);
qint64 PressureBarMax(double AxisMin, double AxisMax);

// Bottom range of the time graph from a horizontal bar position (ms since the data start, from 1).
void TimeBarToBottomRange(qint64 ScrollPos, qint64 PageSize, double DataStart, double& Min, double& Max);
// Left range of the pressure graph from a vertical bar position.
void PressureBarToLeftRange(qint64 ScrollPos, qint64 PageSize, double PressureOffset, double& Min,
                            double& Max);

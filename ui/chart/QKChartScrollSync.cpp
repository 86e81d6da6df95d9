/*
 * Converts axis ranges to scroll-bar pages and positions and back, with separate arithmetic for
 * the time and pressure graphs. The functions keep no state, and those that produce bar values
 * round through RoundToBar, so differences below one bar unit are lost.
 */
#include "chart/QKChartScrollSync.h"

#include <cmath>
#include <limits>

using namespace QKChart;

qint64 RoundToBar(double V)
{
    constexpr double Limit = 9.0e18;
    double R = std::trunc(V + 0.5);
    // The negated test also catches NaN, which fails every ordered comparison. Limit lies below
    // 2^63, so the casts stay in range.
    if (!(R >= -Limit))
        return R != R ? 0 : static_cast<qint64>(-Limit);
    if (R > Limit)
        return static_cast<qint64>(Limit);
    return static_cast<qint64>(R);
}

TQKBarPlace BottomRangeToBar(TChartMode Mode, double Min, double Max, double DataStart)
{
    if (Mode == cmTime)
        return {RoundToBar((Max - Min) / OneSecond * 1000), RoundToBar((Min - DataStart) / OneSecond * 1000)};
    if (Mode == cmPressure)
        return {RoundToBar(Max - Min), RoundToBar(Min)};
    return {};
}

TQKBarPlace LeftRangeToBar(TChartMode Mode, double Min, double Max, double PressureOffset, qint64 VerticalMax)
{
    if (Mode == cmTime) {
        qint64 Page = RoundToBar(Max - Min);
        // The axis counts upward and the bar downward: with VerticalMax 10000 the range 2000..6000
        // gives page 4000 and position 10000 - 4000 - 2000 = 4000.
        return {Page, VerticalMax - Page - RoundToBar(Min)};
    }
    if (Mode == cmPressure) {
        const double K = PressureBarUnitsPerUnit;
        // With offset 1 the range 1.5..2.5 gives page 350 - 250 = 100 and position 250;
        // PressureBarToLeftRange turns these back into 1.5..2.5.
        return {RoundToBar((Max + PressureOffset) * K - (Min + PressureOffset) * K),
                RoundToBar((Min + PressureOffset) * K)};
    }
    return {};
}

qint64 TimeBarMax(double DataStart, double DataEnd)
{
    return std::max<qint64>(1, RoundToBar((DataEnd - DataStart) * MsPerDay));
}

qint64 PressureBarMax(double AxisMin, double AxisMax)
{
    return std::max<qint64>(1, RoundToBar((AxisMax - AxisMin) * PressureBarUnitsPerUnit));
}

void TimeBarToBottomRange(qint64 ScrollPos, qint64 PageSize, double DataStart, double& Min, double& Max)
{
    // Position 1 stands for DataStart itself, so 5001 starts the range 5 s later.
    Min = DataStart + static_cast<double>(ScrollPos - 1) / MsPerDay;
    Max = Min + static_cast<double>(PageSize) / MsPerDay;
}

void PressureBarToLeftRange(qint64 ScrollPos, qint64 PageSize, double PressureOffset, double& Min,
                            double& Max)
{
    Min = static_cast<double>(ScrollPos) / PressureBarUnitsPerUnit - PressureOffset;
    Max = static_cast<double>(ScrollPos + PageSize) / PressureBarUnitsPerUnit - PressureOffset;
}

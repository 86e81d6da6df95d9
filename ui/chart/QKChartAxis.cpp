#include "chart/QKChartAxis.h"

#include <cmath>

namespace {
constexpr double FarPixel = 1e9;
}

int SafePixel(double Pixel)
{
    if (!(Pixel >= -FarPixel))
        return Pixel != Pixel ? static_cast<int>(FarPixel) : static_cast<int>(-FarPixel);
    if (Pixel > FarPixel)
        return static_cast<int>(FarPixel);
    return static_cast<int>(std::lround(Pixel));
}

double TQKChartAxis::PixelScale() const
{
    double Span = Maximum - Minimum;
    if (Span == 0)
        return 0;
    double S = AxisSize() / Span;
    // A vertical axis grows upwards unless inverted; a horizontal one to the right unless inverted.
    bool Reverse = Horizontal ? Inverted : !Inverted;
    return Reverse ? -S : S;
}

double TQKChartAxis::PixelOffset() const
{
    double S = PixelScale();
    bool Reverse = Horizontal ? Inverted : !Inverted;
    return Reverse ? IEndPos - Minimum * S : IStartPos - Minimum * S;
}

double TQKChartAxis::CalcPosValueF(double Value) const
{
    double Span = Maximum - Minimum;
    if (Span == 0)
        return IStartPos;
    double F = (Value - Minimum) / Span * AxisSize();
    bool Reverse = Horizontal ? Inverted : !Inverted;
    return Reverse ? IEndPos - F : IStartPos + F;
}

int TQKChartAxis::CalcPosValue(double Value) const
{
    return SafePixel(CalcPosValueF(Value));
}

double TQKChartAxis::CalcPosPoint(int Pixel) const
{
    int Size = AxisSize();
    if (Size == 0)
        return Minimum;
    double Span = Maximum - Minimum;
    bool Reverse = Horizontal ? Inverted : !Inverted;
    double F = Reverse ? IEndPos - Pixel : Pixel - IStartPos;
    return Minimum + Span / Size * F;
}

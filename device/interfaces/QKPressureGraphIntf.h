#pragma once
// The pressure graph as the pressure channel sees it: there the pressure is
// the chart's left axis and has no series of its own.

#include "core/QKColor.h"

class TQKPressureGraphIntf
{
  public:
    virtual ~TQKPressureGraphIntf() = default;
    virtual void SetLeftAxisInverted(bool Inverted) = 0;
    virtual void SetLeftAxisRange(double Min, double Max) = 0;
    // The chart's vertical offset (the pressure range's start, negated).
    virtual void SetVerticalOffset(double Offset) = 0;
    // The vertical scroll bar's maximum and page size := N, in hundredths
    // (the page lowered first when larger, so it never exceeds the maximum).
    virtual void SetVerticalScroll(int N) = 0;
    // The diagram window's left colour strip.
    virtual void SetLeftColorStrip(TColor Color) = 0;
};

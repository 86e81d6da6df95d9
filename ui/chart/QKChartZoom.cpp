/*
 * Turns pixel rectangles into new axis ranges, and also pans, scrolls and restores the axes. Steps
 * and zooms around a point build a rectangle and pass it to ZoomRect, which picks the rule for the
 * chart mode and repaints. The state lives in the chart core: saved scales, the Zoomed flag and
 * the limit states. Zooming and panning save the scales before the first change, so that UndoZoom
 * can bring them back. A limit goes from free to hit to held, and a held limit blocks further
 * changes in that direction until a span within the limits frees it.
 */
#include "chart/QKChartZoom.h"

#include "chart/QKChartCore.h"

#include <algorithm>
#include <cmath>

using namespace QKChart;

namespace {
constexpr int ZoomStepDivisor = 10; // a zoom step moves each side by a tenth

// Master-axis rule shared by the left axis of the time graph and the bottom axis of the pressure graph.
void ApplyMasterSpanRule(double& Lo, double& Hi, quint8& MinLimit, quint8& MaxLimit)
{
    double S = Hi - Lo;
    if (S <= MasterAxisMinSpan) {
        SetSpanAboutCentre(Lo, Hi, MasterAxisMinSpan);
        // Only a free limit becomes hit. A held one stays held, so the caller does not apply the
        // clamped span again.
        if (MinLimit == zlFree)
            MinLimit = zlHit;
    } else if (S >= MasterAxisMaxSpan) {
        SetSpanAboutCentre(Lo, Hi, MasterAxisMaxSpan);
        if (MaxLimit == zlFree)
            MaxLimit = zlHit;
    } else {
        MinLimit = MaxLimit = zlFree;
    }
}

void HoldHitLimits(quint8& MinLimit, quint8& MaxLimit)
{
    // Runs after the clamped range has been applied, so the axis reaches the limit once and later
    // zooms beyond it are ignored.
    if (MinLimit == zlHit)
        MinLimit = zlHeld;
    if (MaxLimit == zlHit)
        MaxLimit = zlHeld;
}

bool EitherHeld(quint8 A, quint8 B)
{
    return A == zlHeld || B == zlHeld;
}
} // namespace

TQKZoomRect TQKZoomRect::Normalised() const
{
    return {std::min(X0, X1), std::min(Y0, Y1), std::max(X0, X1), std::max(Y0, Y1)};
}

void SetSpanAboutCentre(double& Lo, double& Hi, double Target)
{
    // The centre must be taken before Lo is overwritten: 10..14 with Target 20 has centre 12 and
    // becomes 2..22.
    double Mid = (Lo + Hi) / 2;
    Lo = Mid - Target / 2;
    Hi = Mid + Target / 2;
}

void TQKChartZoom::ZoomRect(TQKZoomRect R)
{
    switch (C.ChartMode) {
    case cmTime:
        ZoomTimeRect(R);
        break;
    case cmPressure:
        ZoomPressureRect(R);
        break;
    default:
        ZoomStandardRect(R);
        break;
    }
    // The time and pressure zooms do not repaint by themselves, so a direct caller of those has to
    // do it.
    C.Repaint();
}

void TQKChartZoom::ZoomStandardRect(TQKZoomRect R)
{
    C.SaveScalesIfPending();
    R = R.Normalised();
    TQKChartAxis& B = C.BottomAxis();
    TQKChartAxis& L = C.LeftAxis();
    double Lo = B.CalcPosPoint(R.X0), Hi = B.CalcPosPoint(R.X1);
    // Pixels count downward, so the lower edge Y1 gives the low value. All four ends are read
    // before any range changes, because the conversion depends on the current range.
    double LoY = L.CalcPosPoint(R.Y1), HiY = L.CalcPosPoint(R.Y0);
    C.SetAxisRange(B, Lo, Hi);
    C.SetAxisRange(L, LoY, HiY);
    C.Zoomed = true;
}

void TQKChartZoom::ApplyTimeBottom(double Lo, double Hi)
{
    TQKChartAxis& B = C.BottomAxis();
    if (C.CursorLineEnabled) {
        // The cursor line keeps its pixel and lands on a whole raster step.
        double V = B.AxisSize() == 0 ? Lo : Lo + (Hi - Lo) / B.AxisSize() * (C.CursorPixel - B.IStartPos);
        C.CursorValue = C.Snapped(V);
        C.CursorMoved();
        Lo += C.CursorValue - V;
        Hi += C.CursorValue - V;
    }
    C.BottomRangeChanged(Lo, Hi);
    C.SetAxisRange(B, Lo, Hi);
    C.Zoomed = true;
    HoldHitLimits(C.BottomMinLimit, C.BottomMaxLimit);
}

void TQKChartZoom::ZoomTimeRect(TQKZoomRect R)
{
    C.BeforeZoomScroll();
    C.SaveScalesIfPending();
    R = R.Normalised();
    const int X0 = R.X0, X1 = R.X1, Y0 = R.Y0, Y1 = R.Y1;
    TQKChartAxis& B = C.BottomAxis();
    TQKChartAxis& L = C.LeftAxis();
    double Lo = B.CalcPosPoint(X0), Hi = B.CalcPosPoint(X1);
    double LoY = L.CalcPosPoint(Y1), HiY = L.CalcPosPoint(Y0);

    const double MinSpan = MinTimeSpanSteps * C.Raster;
    // Less data than the shortest span (or none) must not squeeze the axis below that span.
    const double DataSpan = std::max(C.DataEnd - C.DataStart, MinSpan);
    // With a raster of 1 s the shortest span is 20 s, so an 8 s selection is widened to 20 s about
    // its centre and marked hit. Repeating it finds the limit held and changes nothing.
    double S = Hi - Lo;
    if (S <= MinSpan) {
        SetSpanAboutCentre(Lo, Hi, MinSpan);
        if (C.BottomMinLimit == zlFree)
            C.BottomMinLimit = zlHit;
    } else if (S < DataSpan) {
        C.BottomMinLimit = C.BottomMaxLimit = zlFree;
    } else {
        // The span is cut to the data's length about the selection's own centre, so the range can
        // still reach past one end of the data.
        SetSpanAboutCentre(Lo, Hi, DataSpan);
        if (C.BottomMaxLimit == zlFree)
            C.BottomMaxLimit = zlHit;
    }
    // The two directions are decided separately: a held bottom limit still lets the left axis
    // zoom.
    if (!EitherHeld(C.BottomMinLimit, C.BottomMaxLimit))
        ApplyTimeBottom(Lo, Hi);

    ApplyMasterSpanRule(LoY, HiY, C.LeftMinLimit, C.LeftMaxLimit);
    if (!EitherHeld(C.LeftMinLimit, C.LeftMaxLimit)) {
        // After clamping, Y0 and Y1 no longer match the range, so the pixels are worked out again
        // from the values. This must happen before SetAxisRange, while the axis still has the
        // range those pixels refer to.
        if (C.LeftMinLimit == zlHit || C.LeftMaxLimit == zlHit)
            C.ZoomCustomAxes(L.CalcPosValue(LoY), L.CalcPosValue(HiY));
        else
            C.ZoomCustomAxes(Y0, Y1);
        C.SetAxisRange(L, LoY, HiY);
        C.LeftRangeChanged(LoY, HiY);
        C.Zoomed = true;
        HoldHitLimits(C.LeftMinLimit, C.LeftMaxLimit);
    }
}

void TQKChartZoom::ZoomPressureRect(TQKZoomRect R)
{
    C.BeforeZoomScroll();
    TQKChartAxis& B = C.BottomAxis();
    TQKChartAxis& L = C.LeftAxis();
    // Besides the scales, the left range is recorded on the first zoom; its span is the widest the
    // left axis may take below.
    if (C.SaveScalesPending) {
        C.SaveScales();
        C.SaveScalesPending = false;
        C.SavedLeftMin = L.Minimum;
        C.SavedLeftMax = L.Maximum;
    }
    R = R.Normalised();
    const int X0 = R.X0, X1 = R.X1, Y0 = R.Y0, Y1 = R.Y1;
    double Lo = B.CalcPosPoint(X0), Hi = B.CalcPosPoint(X1);
    // An inverted axis gives the larger value at the larger pixel, so the order of the values is
    // settled here and not taken from the pixels.
    double LoY = std::min(L.CalcPosPoint(Y0), L.CalcPosPoint(Y1));
    double HiY = std::max(L.CalcPosPoint(Y0), L.CalcPosPoint(Y1));

    ApplyMasterSpanRule(Lo, Hi, C.BottomMinLimit, C.BottomMaxLimit);
    if (!EitherHeld(C.BottomMinLimit, C.BottomMaxLimit)) {
        if (C.BottomMinLimit == zlHit || C.BottomMaxLimit == zlHit) {
            // Maps a value to a pixel of the current range, rounding to the nearest: on 0..5000
            // over 500 pixels, 1237 gives trunc(123.7 + 0.5) = 124 from the axis start. An axis
            // with no size or no positive span gives its start instead of dividing by zero.
            auto Pixel = [&B](double V) {
                const double Span = B.Maximum - B.Minimum;
                if (B.AxisSize() == 0 || !(Span > 0))
                    return B.IStartPos;
                const double PerPixel = Span / B.AxisSize();
                return SafePixel(std::trunc((V - B.Minimum) / PerPixel + 0.5)) + B.IStartPos;
            };
            C.ZoomCustomAxes(Pixel(Lo), Pixel(Hi));
        } else {
            C.ZoomCustomAxes(X0, X1);
        }
        C.BottomRangeChanged(Lo, Hi);
        C.SetAxisRange(B, Lo, Hi);
        C.Zoomed = true;
        HoldHitLimits(C.BottomMinLimit, C.BottomMaxLimit);
    }

    // With a saved range of 0..5 a span of 8 is cut to 5 and a span of 0.04 is widened to 0.1,
    // both about the centre.
    double S = HiY - LoY;
    // A saved range below the shortest span must not squeeze the axis below it.
    const double SavedSpan = std::max(C.SavedLeftMax - C.SavedLeftMin, PressureMinSpan);
    if (S <= PressureMinSpan) {
        SetSpanAboutCentre(LoY, HiY, PressureMinSpan);
        if (C.LeftMinLimit == zlFree)
            C.LeftMinLimit = zlHit;
    } else if (S < SavedSpan) {
        C.LeftMinLimit = C.LeftMaxLimit = zlFree;
    } else {
        SetSpanAboutCentre(LoY, HiY, SavedSpan);
        if (C.LeftMaxLimit == zlFree)
            C.LeftMaxLimit = zlHit;
    }
    if (!EitherHeld(C.LeftMinLimit, C.LeftMaxLimit)) {
        C.SetAxisRange(L, LoY, HiY);
        C.LeftRangeChanged(LoY, HiY);
        C.Zoomed = true;
        HoldHitLimits(C.LeftMinLimit, C.LeftMaxLimit);
    }
}

void TQKChartZoom::ZoomInStep()
{
    TQKZoomRect P = TQKZoomRect::FromPlot(C.ChartRect());
    // A plot 800 pixels wide loses 80 on each side, leaving 640. A step out takes 960, so a step
    // in followed by a step out gives 0.8 * 1.2 = 0.96 of the span, not the starting range.
    int Dx = C.ChartRect().width() / ZoomStepDivisor, Dy = C.ChartRect().height() / ZoomStepDivisor;
    ZoomRect({P.X0 + Dx, P.Y0 + Dy, P.X1 - Dx, P.Y1 - Dy});
}

void TQKChartZoom::ZoomOutStep()
{
    TQKZoomRect P = TQKZoomRect::FromPlot(C.ChartRect());
    int Dx = C.ChartRect().width() / ZoomStepDivisor, Dy = C.ChartRect().height() / ZoomStepDivisor;
    ZoomRect({P.X0 - Dx, P.Y0 - Dy, P.X1 + Dx, P.Y1 + Dy});
}

// Centres the rectangle on the point, then shrinks it for Direction 1 or grows it for -1. On a
// plot from 0 to 800 with X 600, Dx is 200 and Wx 80, which gives 280..920 with 600 in the middle.
void TQKChartZoom::ZoomAround(int X, int Y, int Direction)
{
    const QRect& P = C.ChartRect();
    // Integer division truncates toward zero, as the shift of the rectangle does.
    int Dx = X - (P.left() + P.width() / 2), Dy = Y - (P.top() + P.height() / 2);
    int Wx = P.width() / ZoomStepDivisor * Direction, Wy = P.height() / ZoomStepDivisor * Direction;
    TQKZoomRect R = TQKZoomRect::FromPlot(P);
    ZoomRect({R.X0 + Dx + Wx, R.Y0 + Dy + Wy, R.X1 + Dx - Wx, R.Y1 + Dy - Wy});
}

void TQKChartZoom::ZoomInAt(int X, int Y)
{
    ZoomAround(X, Y, 1);
}

void TQKChartZoom::ZoomOutAt(int X, int Y)
{
    ZoomAround(X, Y, -1);
}

void TQKChartZoom::UndoZoom()
{
    if (!C.Zoomed)
        return;
    // Not pending means that scales have been saved. Setting the flag again makes the next zoom
    // save fresh ones.
    if (!C.SaveScalesPending) {
        C.RestoreScales();
        C.SaveScalesPending = true;
    }
    // Runs after the restore, so any range the handler sets is the one reported to
    // BottomRangeChanged.
    if (C.OnAfterUndoZoom)
        C.OnAfterUndoZoom(&C);
    C.BottomRangeChanged(C.BottomAxis().Minimum, C.BottomAxis().Maximum);
    C.ResetLimits();
    C.Zoomed = false;
    C.Repaint();
}

void TQKChartZoom::ZoomToFullTime()
{
    C.BeforeZoomScroll();
    C.Zoomed = true;
    TQKChartAxis& B = C.BottomAxis();
    if (C.SaveScalesPending) {
        C.SaveScales();
        C.SaveScalesPending = false;
        C.BottomRangeChanged(C.DataStart, C.DataEnd);
        C.SetAxisRange(B, C.DataStart, C.DataEnd);
    } else {
        // Ranges come back without touching the automatic flags.
        std::vector<TQKChartAxis*> Axes = C.AllAxes();
        // The index ties each axis to its saved scale, so AllAxes must keep the order in which the
        // scales were saved.
        for (int i = 0; i < static_cast<int>(Axes.size()); ++i) {
            TQKChartAxis* A = Axes[i];
            if (A->IsDepth)
                continue;
            if (A == &B) {
                A->Minimum = C.DataStart;
                // Keeps the span above zero when there is no data or the end lies before the
                // start.
                A->Maximum = std::max(C.DataEnd, C.DataStart + MinAxisSpan);
            } else if (const TQKAxisScale* S = C.SavedScale(i)) {
                A->Minimum = S->Minimum;
                A->Maximum = S->Maximum;
            }
        }
        C.BottomRangeChanged(C.DataStart, C.DataEnd);
    }
    if (C.CursorLineEnabled) {
        // The line keeps its pixel and takes a new value from the full range, so this has to
        // follow the range change.
        C.CursorValue = C.Snapped(B.CalcPosPoint(C.CursorPixel));
        C.CursorMoved();
    }
    C.ResetLimits();
    C.Repaint();
}

void TQKChartZoom::ResetSavedTimeRange()
{
    if (C.ChartMode != cmTime)
        return;
    // Makes sure a saved scale exists to edit. The visible axis stays as it is; the new range
    // shows when the scales are restored.
    C.SaveScalesIfPending();
    if (TQKAxisScale* S = C.SavedScale(C.BottomAxisIndex)) {
        S->Minimum = C.DataStart;
        S->Maximum = C.DataEnd;
    }
}

void TQKChartZoom::SetSavedTimeRange(double Min, double Max)
{
    // Unlike ResetSavedTimeRange, this does not create saved scales; with none it does nothing.
    if (C.ChartMode != cmTime || !C.HasSavedScales())
        return;
    if (TQKAxisScale* S = C.SavedScale(C.BottomAxisIndex)) {
        S->Minimum = Min;
        S->Maximum = Max;
    }
}

void TQKChartZoom::MoveAxisByPixels(TQKChartAxis& A, int Shift)
{
    int Size = A.AxisSize();
    if (Size == 0)
        return;
    // On 0..50 over 500 pixels a Shift of 20 adds 2 to both ends, giving 2..52.
    double Delta = (A.Maximum - A.Minimum) / Size * Shift;
    A.Minimum += Delta;
    A.Maximum += Delta;
    A.Automatic = A.AutomaticMinimum = A.AutomaticMaximum = false;
}

void TQKChartZoom::ScrollVerticalAxes(double Min, double Max)
{
    TQKChartAxis& L = C.LeftAxis();
    // Measured on the left axis before anything moves, then used for each matching axis, so axes
    // of different scales shift by the same number of pixels.
    int Shift = L.IEndPos - L.CalcPosValue(Min);
    if (Shift == 0)
        return;
    for (TQKChartAxis* A : C.AllAxes())
        if (!A->IsDepth && !A->Horizontal && A->TickLength > 0)
            MoveAxisByPixels(*A, Shift);
    C.Repaint();
}

void TQKChartZoom::ScrollBottomAxes(double Min, double Max)
{
    TQKChartAxis& B = C.BottomAxis();
    // A move that rounds to zero pixels is dropped for the bottom axis too.
    int Shift = B.CalcPosValue(Min) - B.IStartPos;
    if (Shift == 0)
        return;
    for (TQKChartAxis* A : C.AllAxes())
        if (A != &B && !A->IsDepth && A->Horizontal)
            MoveAxisByPixels(*A, Shift);
    // The bottom axis takes the exact range, while the other horizontal axes moved by whole
    // pixels.
    C.SetAxisRange(B, Min, Max);
    C.Repaint();
}

void TQKChartZoom::PanAxis(TQKChartAxis& A, int OldPixel, int NewPixel)
{
    C.BeforeZoomScroll();
    // The value under the mouse follows it: on 0..100 over 500 pixels, a drag from pixel 250 to
    // 300 gives 50 - 60 = -10 and the range -10..90.
    double D = A.CalcPosPoint(OldPixel) - A.CalcPosPoint(NewPixel);
    double Min = A.Minimum + D, Max = A.Maximum + D;
    // Min and Max go in by reference, so the range reported and applied below is the one the
    // handler leaves.
    if (OnAllowScroll && !OnAllowScroll(A, Min, Max))
        return;
    if (&A == &C.BottomAxis())
        C.BottomRangeChanged(Min, Max);
    else if (&A == &C.LeftAxis())
        C.LeftRangeChanged(Min, Max);
    C.SetAxisRange(A, Min, Max);
}

void TQKChartZoom::PanBy(int OldX, int OldY, int NewX, int NewY)
{
    // Returning before the save keeps a still mouse from marking the chart as zoomed.
    if (OldX == NewX && OldY == NewY)
        return;
    C.SaveScalesIfPending();
    for (TQKChartAxis* A : C.AllAxes()) {
        // An axis that follows a master moves with it.
        if (A->IsDepth || A->Master)
            continue;
        if (A->Horizontal && OldX != NewX)
            PanAxis(*A, OldX, NewX);
        else if (!A->Horizontal && OldY != NewY)
            PanAxis(*A, OldY, NewY);
    }
    C.Zoomed = true;
    C.Repaint();
}

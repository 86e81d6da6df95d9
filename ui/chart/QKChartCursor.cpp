/*
 * Keeps the cursor line's pixel and its axis value in step while the chart is painted, dragged,
 * panned or stepped by key. Both live in the chart core as CursorPixel and CursorValue, and the
 * bottom axis converts between them. A drag runs Grab, DragTo, Release: only the pixel moves until
 * Release turns it into a snapped value.
 */
#include "chart/QKChartCursor.h"

#include "chart/QKChartCore.h"

#include <cmath>

using namespace QKChart;

double SnapToSecond(double V)
{
    // The added half second turns truncation into rounding: 10.4 s gives trunc(10.9) = 10 s, 10.6
    // s gives 11 s.
    return std::trunc(V * 86400 + 0.5) / 86400;
}

bool TQKChartCursor::InGrabBand(int X) const
{
    return C.CursorLineEnabled && C.CursorPixel - CursorGrabDistance < X &&
           X < C.CursorPixel + CursorGrabDistance;
}

bool TQKChartCursor::InDrawBand(int X) const
{
    return X >= C.MarginLeft && X <= C.ControlWidth - C.MarginRight;
}

double TQKChartCursor::ValueAtCursorPixel() const
{
    return C.BottomAxis().CalcPosPoint(C.CursorPixel);
}

bool TQKChartCursor::PrepareDraw()
{
    if (!C.CursorLineEnabled)
        return false;
    if (InDrawBand(C.CursorPixel) && !C.CursorRecalc)
        return true;
    C.CursorRecalc = false;
    TQKChartAxis& B = C.BottomAxis();
    C.CursorPixel = B.CalcPosValue(C.CursorValue);
    // The value itself is out of view here, so the line restarts at the snapped middle of the
    // axis.
    if (!InDrawBand(C.CursorPixel)) {
        C.CursorValue = C.Snapped((B.Minimum + B.Maximum) / 2);
        C.CursorPixel = B.CalcPosValue(C.CursorValue);
    }
    C.CursorMoved();
    return true;
}

bool TQKChartCursor::Grab(int X)
{
    if (!InGrabBand(X))
        return false;
    C.CursorDragging = true;
    return true;
}

void TQKChartCursor::DragTo(int X, bool LeftButtonAlone)
{
    if (!C.CursorDragging || !LeftButtonAlone)
        return;
    // The old pixel is needed for erasing, so this must run before CursorPixel is overwritten.
    C.EraseCursorLine(C.CursorPixel);
    C.CursorPixel = X;
    C.DrawCursorLine();
}

void TQKChartCursor::Release()
{
    if (!C.CursorDragging)
        return;
    C.CursorValue = C.Snapped(ValueAtCursorPixel());
    int NewPixel = C.BottomAxis().CalcPosValue(C.CursorValue);
    C.EraseCursorLine(C.CursorPixel);
    C.CursorPixel = NewPixel;
    C.DrawCursorLine();
    C.CursorMoved();
    C.CursorDragging = false;
}

void TQKChartCursor::AlignAfterPan()
{
    C.BeforeZoomScroll();
    if (!C.CursorLineEnabled)
        return;
    TQKChartAxis& B = C.BottomAxis();
    double V = ValueAtCursorPixel();
    // The line keeps its pixel: if it reads 10.3 steps and snaps to 10, both axis ends move down
    // by 0.3 step.
    double D = C.Snapped(V) - V;
    C.BottomRangeChanged(B.Minimum + D, B.Maximum + D);
    C.SetAxisRange(B, B.Minimum + D, B.Maximum + D);
    C.CursorValue = ValueAtCursorPixel();
    C.CursorMoved();
}

void TQKChartCursor::MoveCursorBy(double Delta)
{
    if (!C.CursorLineEnabled)
        return;
    TQKChartAxis& B = C.BottomAxis();
    double Next = C.CursorValue + Delta;
    if (B.Minimum < Next && Next < B.Maximum) {
        C.CursorValue = SnapToSecond(Next);
        C.EraseCursorLine(C.CursorPixel);
        C.CursorPixel = B.CalcPosValue(C.CursorValue);
        C.DrawCursorLine();
        C.CursorMoved();
        return;
    }
    // At the edge the view scrolls with the line.
    C.SaveScalesIfPending();
    // Range and value move by the same Delta, so CursorPixel stays valid: 9.5 on 0..10 with Delta
    // 1 becomes 10.5 on 1..11.
    C.SetAxisRange(B, B.Minimum + Delta, B.Maximum + Delta);
    C.CursorValue = Next;
    C.BottomRangeChanged(B.Minimum, B.Maximum);
    C.CursorMoved();
    C.Repaint();
}

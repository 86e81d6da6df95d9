/*
 * Draws a box on the plot's bottom edge for the records of XList from index 1 on, and maps a point
 * back to such a box. DrawMarkers checks the pointers and sets the pen, then DrawMarker places two
 * nested boxes through BoxRect. MarkerAt repeats that geometry, so the two must change together.
 */
#include "chart/QKCommentSeries.h"

#include "chart/QKChartAxis.h"
#include "chart/QKChartTypes.h"
#include "core/QKLists.h"

#include <QPainter>

namespace {
constexpr int BoxHalf = 10;  // outer box: x - 10 .. x + 10
constexpr int InnerHalf = 9; // coloured box: x - 9 .. x + 9
constexpr int ckCommError = 2;
constexpr int ckHeader = 3;

// A rectangle with exclusive right and bottom: filled, outlined with the pen inside its bounds.
void BoxRect(QPainter& P, int L, int T, int R, int B, const QColor& Fill)
{
    if (R <= L || B <= T)
        return;
    P.fillRect(QRect(L, T, R - L, B - T), Fill);
    P.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the size given: L = 90, R = 110
    // outlines columns 90..109.
    P.drawRect(QRect(L, T, R - L - 1, B - T - 1));
}
} // namespace

QColor TQKCommentSeries::KindColor(int Tag)
{
    if (Tag == ckCommError)
        return QColor(0xFF, 0, 0);
    if (Tag == ckHeader)
        return QColor(0, 0, 0xFF);
    return QColor(0xFF, 0xFF, 0);
}

int TQKCommentSeries::MarkerAt(int X, int Y, int PlotBottom) const
{
    if (!XList || !HorizAxis || XList->Count() <= 1)
        return -1;
    for (int i = 1; i < XList->Count(); ++i) {
        int Px = HorizAxis->CalcPosValue((*XList)[i].Value);
        // Half-open like the drawn box: Px = 100 takes X from 90 to 109.
        if (X >= Px - BoxHalf && X < Px + BoxHalf && Y >= PlotBottom - BoxHalf && Y < PlotBottom)
            return i - 1;
    }
    return -1;
}

void TQKCommentSeries::DrawMarker(QPainter& P, int Index, int PlotBottom) const
{
    const int X = HorizAxis->CalcPosValue((*XList)[Index].Value);
    const int Y = PlotBottom;
    if (X < QKChart::ClipLow || X > QKChart::ClipHigh)
        return;
    BoxRect(P, X - BoxHalf, Y - BoxHalf, X + BoxHalf, Y - 1, Qt::black);
    BoxRect(P, X - InnerHalf, Y - InnerHalf, X + InnerHalf, Y - 1, KindColor((*XList)[Index].Tag));
}

void TQKCommentSeries::DrawMarkers(QPainter& P, int PlotBottom) const
{
    if (!Active || !XList || !HorizAxis)
        return;
    // BoxRect also changes the brush; restore gives the caller back its own state.
    P.save();
    P.setPen(QPen(Color, 1));
    P.setBackgroundMode(Qt::TransparentMode);
    for (int i = 1; i < XList->Count(); ++i)
        DrawMarker(P, i, PlotBottom);
    P.restore();
}

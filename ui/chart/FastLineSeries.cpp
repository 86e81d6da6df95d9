/*
 * Draws a channel's curve from its lists: Collect fills FSink with polylines and Paint strokes
 * whatever FSink holds at that moment. DrawValues does both for one series, while TQKChart calls
 * the halves itself, Collect for its active series first and Paint afterwards. Paint picks one of
 * three ways: the wide pen painter, direct pixels for a thin pen, or Qt's own polylines when the
 * direct way declines.
 */
#include "chart/FastLineSeries.h"

#include "chart/QKChartCore.h"
#include "chart/QKFastLineRuns.h"
#include "chart/QKThinLinePainter.h"
#include "chart/QKWidePenPainter.h"
#include "core/QKLists.h"

#include <QPainter>

void TFastLineSeries::Collect(TQKChartCore& Chart)
{
    // Cleared before the checks, so a series without lists paints nothing instead of its previous
    // curve.
    FSink.Clear();
    if (!XList || !YList)
        return;
    if (Chart.ChartMode == cmTime) {
        if (Chart.PixelCacheDirty)
            Chart.UpdateXPixelCache();
        const TQKChartAxis& V = VertAxis ? *VertAxis : Chart.LeftAxis();
        // The chart's columns serve the curves that share its point list.
        if (XList == Chart.PointList &&
            Chart.VisibleXCount() == Chart.LastVisibleIndex - Chart.FirstVisibleIndex + 1)
            CollectTimeCurve(Chart.VisibleXColumnPixels(), Chart.VisibleXColumns(), Chart.FirstVisibleIndex,
                             Chart.LastVisibleIndex + 1, *YList, V, Chart.FirstVisibleIndex,
                             Chart.LastVisibleIndex, FBuffer, FSink);
        else
            CollectTimeCurve(*XList, *YList, V, Chart.FirstVisibleIndex, Chart.LastVisibleIndex, FBuffer,
                             FSink);
    } else {
        if (Chart.PixelCacheDirty)
            Chart.UpdateYPixelCache();
        // In this mode the rows come from the chart's point list, so without one there is no
        // curve.
        if (!Chart.PointList)
            return;
        const TQKChartAxis& H = HorizAxis ? *HorizAxis : Chart.BottomAxis();
        CollectPressureCurve(*XList, H, *Chart.PointList, Chart.FirstVisibleIndex, Chart.LastVisibleIndex,
                             FBuffer, FSink);
    }
}

void TFastLineSeries::DrawValues(QPainter& Painter, TQKChartCore& Chart)
{
    if (!Active)
        return;
    // TQKChart::CollectCurves does this step itself, since it calls Collect without DrawValues.
    if (YList && Chart.ChartMode == cmTime)
        YList->UpdateExtremes();
    Collect(Chart);
    Paint(Painter);
}

void TFastLineSeries::Paint(QPainter& Painter) const
{
    // Checked again because Paint is also called alone, when FSink may still hold lines from
    // before the series was switched off.
    if (!Active)
        return;
    QPen Pen(FColor, FPenWidth);
    Pen.setCosmetic(FPenWidth <= 1);
    Painter.setPen(Pen);
    Painter.setBrush(Qt::NoBrush);
    Painter.setBackgroundMode(Qt::TransparentMode);
    if (FPenWidth > 1) {
        FWidePainter.Paint(Painter, FSink.Lines(), FColor, FPenWidth);
        return;
    }
    // Into a raster picture the thin pen's pixels are written directly, the same as Qt's.
    if (TQKThinLinePainter::Paint(Painter, FSink.Lines(), FColor))
        return;
    for (const QPolygon& L : FSink.Lines())
        Painter.drawPolyline(L);
}

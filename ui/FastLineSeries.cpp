/*
 * Draws one channel's curve in two steps: DrawValues has Collect turn the visible samples into
 * polylines in FSink, then strokes them with the series pen. Collect refreshes the chart's pixel
 * cache first when it is dirty, because the collectors read ready pixel positions from the
 * records.
 */
#include "FastLineSeries.h"

#include "QKChartCore.h"
#include "QKFastLineRuns.h"

#include <QPainter>

void TFastLineSeries::Collect(TQKChartCore& Chart)
{
    FSink.Clear();
    if (!XList || !YList)
        return;
    if (Chart.ChartMode == cmTime) {
        if (Chart.PixelCacheDirty)
            Chart.UpdateXPixelCache();
        const TQKChartAxis& V = VertAxis ? *VertAxis : Chart.LeftAxis();
        CollectTimeCurve(*XList, *YList, V, Chart.FirstVisibleIndex, Chart.LastVisibleIndex, FBuffer, FSink);
    } else {
        if (Chart.PixelCacheDirty)
            Chart.UpdateYPixelCache();
        if (!Chart.PointList)
            return;
        const TQKChartAxis& H = HorizAxis ? *HorizAxis : Chart.BottomAxis();
        CollectPressureCurve(*XList, H, *Chart.PointList, Chart.FirstVisibleIndex, Chart.LastVisibleIndex, FBuffer,
                             FSink);
    }
}

void TFastLineSeries::DrawValues(QPainter& Painter, TQKChartCore& Chart)
{
    if (!Active)
        return;
    Collect(Chart);
    QPen Pen(FColor, FPenWidth);
    // A cosmetic pen keeps its one pixel width even when the painter is scaled.
    Pen.setCosmetic(FPenWidth <= 1);
    Painter.setPen(Pen);
    Painter.setBrush(Qt::NoBrush);
    Painter.setBackgroundMode(Qt::TransparentMode);
    for (const QPolygon& L : FSink.Lines())
        Painter.drawPolyline(L);
}

#include "report/QKReportPageWidget.h"

#include "report/QKReportPainter.h"

#include <QPainter>

void TQKReportPageWidget::SetPage(TQKReportPage Page, double PixelsPerMm)
{
    FPage = std::move(Page);
    FPixelsPerMm = PixelsPerMm;
    setFixedSize(int(FPage.Width * PixelsPerMm + 0.5), int(FPage.Height * PixelsPerMm + 0.5));
    update();
}

void TQKReportPageWidget::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    P.fillRect(rect(), Qt::white);
    PaintReportPage(P, FPage, FPixelsPerMm);
    P.setPen(Qt::gray);
    P.drawRect(rect().adjusted(0, 0, -1, -1));
}

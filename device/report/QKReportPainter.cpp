/*
 * Draws laid-out pages with a QPainter and uses the same routine to write a whole report to a PDF
 * file. PaintReportPage turns each item's rectangle from millimetres into device pixels and draws
 * the items in list order, later ones over earlier ones. SaveReportToPdf first finishes the
 * preparation, then paints page after page and commits the file last.
 */
#include "report/QKReportPainter.h"

#include "report/QKReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
// About 2.835 points per mm: a 10 point text is 3.53 mm high, which makes 42 pixels at 300 dpi.
constexpr double PointsPerMm = 72.0 / 25.4;
constexpr int PdfResolution = 300;
} // namespace

void PaintReportPage(QPainter& P, const TQKReportPage& Page, double DotsPerMm)
{
    P.save();
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setRenderHint(QPainter::TextAntialiasing, true);
    auto Scaled = [DotsPerMm](const QRectF& R) {
        return QRectF(R.left() * DotsPerMm, R.top() * DotsPerMm, R.width() * DotsPerMm,
                      R.height() * DotsPerMm);
    };
    for (const TQKPageItem& I : Page.Items) {
        if (I.Kind == TQKPageItem::piPicture) {
            // A picture without a Paint function leaves its place blank. The save and restore keep
            // its pen, clip or transform from reaching the next item.
            if (I.Paint) {
                P.save();
                I.Paint(P, Scaled(I.Rect));
                P.restore();
            }
            continue;
        }
        if (I.Kind == TQKPageItem::piLine) {
            // At least one pixel wide, so a 0.2 mm line still shows where a mm is only 3 pixels.
            P.setPen(QPen(Qt::black, std::max(1.0, I.LineWidth * DotsPerMm)));
            const QRectF R = Scaled(I.Rect);
            P.drawLine(R.topLeft(), R.bottomRight());
            continue;
        }
        QFont F(I.FontName);
        // Point sizes are printer points: scale them into device pixels.
        F.setPixelSize(std::max(1, int(I.FontSize / PointsPerMm * DotsPerMm + 0.5)));
        F.setBold(I.Bold);
        P.setFont(F);
        P.setPen(Qt::black);
        const QRectF R = Scaled(I.Rect);
        if (I.Frame) {
            P.setPen(QPen(Qt::black, std::max(1.0, 0.2 * DotsPerMm)));
            P.drawRect(R);
        }
        P.save();
        // The clip cuts text longer than its box, with one pixel to spare around it; the restore
        // lifts it for the next item.
        P.setClipRect(R.adjusted(-1, -1, 1, 1));
        P.drawText(R, I.Align | (I.Wrap ? Qt::TextWordWrap : Qt::TextSingleLine), I.Text);
        P.restore();
    }
    P.restore();
}

bool SaveReportToPdf(TQKReport& Report, const QString& FileName, QString& Error)
{
    // Events are handled between the steps, so a stop can come in while the loop runs; hence the
    // check after it.
    while (!Report.PrepareStep(50))
        QCoreApplication::processEvents();
    if (Report.Terminated()) {
        Error = QStringLiteral("The report was stopped.");
        return false;
    }
    // Written beside the target first, so a failed write keeps an older file.
    QSaveFile Out(FileName);
    if (!Out.open(QIODevice::WriteOnly)) {
        Error = QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, Out.errorString());
        return false;
    }
    {
        // Painter and writer end with this block, before the commit, because the end of the PDF is
        // written only when painting ends.
        QPdfWriter W(&Out);
        W.setResolution(PdfResolution);
        W.setCreator(QStringLiteral("Velmora3"));
        const TQKReportTemplate& T = Report.Template();
        W.setPageSize(QPageSize(QSizeF(T.PageWidth, T.PageHeight), QPageSize::Millimeter));
        W.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter P(&W);
        if (!P.isActive()) {
            Error = QStringLiteral("Cannot write file \"%1\".").arg(FileName);
            Out.cancelWriting();
            return false;
        }
        const double DotsPerMm = PdfResolution / 25.4;
        for (int I = 0; I < Report.PageCount(); ++I) {
            // The writer starts with its first page open, so only later pages need a new one.
            if (I > 0)
                W.newPage();
            PaintReportPage(P, Report.Page(I), DotsPerMm);
        }
    }
    if (!Out.commit()) {
        Error = QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, Out.errorString());
        return false;
    }
    return true;
}

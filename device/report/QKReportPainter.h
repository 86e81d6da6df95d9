#pragma once
// Paints laid-out report pages with QPainter: on the preview, a printer or a
// PDF file.

#include "report/QKReportPage.h"

#include <QString>

class QPainter;
class TQKReport;

// Paints Page with its top left corner at the painter's origin, DotsPerMm device pixels per mm.
void PaintReportPage(QPainter& P, const TQKReportPage& Page, double DotsPerMm);

// Prepares what is left of Report and writes every page to FileName; false
// with Error set when the file cannot be written or the preparation was stopped.
bool SaveReportToPdf(TQKReport& Report, const QString& FileName, QString& Error);

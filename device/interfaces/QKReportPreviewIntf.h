#pragma once
// The report preview of the user interface: the print module hands it a
// prepared report (at least its first page) and waits until the operator
// closes it; the preview finishes the preparation while it is shown.

#include <QString>

class TQKReport;

class TQKReportPreviewIntf
{
  public:
    virtual ~TQKReportPreviewIntf() = default;
    virtual void ShowPreview(TQKReport& Report, const QString& Caption) = 0;
    // Closes a shown preview (a re-connection starts).
    virtual void ClosePreview() = 0;
};

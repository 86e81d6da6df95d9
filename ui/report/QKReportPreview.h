#pragma once
// The user interface's report preview as the print module asks for it: a
// modal preview window over the main window.

#include "interfaces/QKReportPreviewIntf.h"
#include "report/QKfoReportPreview.h"

#include <QPointer>
#include <functional>

class QWidget;

class TQKReportPreview : public TQKReportPreviewIntf
{
  public:
    explicit TQKReportPreview(QWidget* Parent) : FParent(Parent) {}
    void ShowPreview(TQKReport& Report, const QString& Caption) override;
    void ClosePreview() override;
    // The preview while it is shown, else null.
    TQKfoReportPreview* Shown() const { return FShown; }
    // Called once the preview is on the screen (tests, screenshots).
    std::function<void(TQKfoReportPreview& Preview)> OnShown;

  private:
    QWidget* FParent;
    QPointer<TQKfoReportPreview> FShown;
};

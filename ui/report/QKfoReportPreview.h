#pragma once
// The report preview: one page at a time with page navigation, zoom, find,
// print and save as PDF. While it is shown it goes on preparing the report
// in small steps, so the first page shows at once.

#include <QDialog>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TQKReport;
class TQKReportPageWidget;

class TQKfoReportPreview : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int PagesPerStep = 20;

    TQKfoReportPreview(TQKReport& Report, const QString& Caption, QWidget* Parent = nullptr);
    ~TQKfoReportPreview() override;

    int CurrentPage() const { return FPage; }
    int PageCount() const;
    void GoToPage(int Index);
    // Zoom: a factor of the page's size at 96 dpi, or page width / whole page.
    enum TZoomMode { zmFactor, zmPageWidth, zmWholePage };
    void SetZoom(TZoomMode Mode, double Factor = 1.0);
    double Zoom() const { return FZoom; }
    // Finds Text on the pages after the current one; false when none holds it.
    bool FindNext(const QString& Text);
    // False with the reason told when the file could not be written.
    bool SaveAsPdf(const QString& FileName);
    void PrintReport();

    // Replaceable in tests: the PDF file to write, empty when cancelled.
    std::function<QString()> ChoosePdfFile;
    std::function<void(const QString& Text)> ShowMessage;

  protected:
    // The fitting zooms follow the viewport's own size: it is only known once
    // the scroll area has laid out its children (after the first show, after
    // a resize, when a scroll bar comes or goes).
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    void BuildToolBar();
    void PrepareMore();
    void ShowPage();
    void UpdateNavigation();
    void ApplyZoom();

    TQKReport& FReport;
    TQKReportPageWidget* FPageWidget = nullptr;
    QScrollArea* FScroll = nullptr;
    QToolButton *FFirst = nullptr, *FPrior = nullptr, *FNext = nullptr, *FLast = nullptr;
    QSpinBox* FPageEdit = nullptr;
    QLabel* FPageLabel = nullptr;
    QComboBox* FZoomBox = nullptr;
    QLineEdit* FFindEdit = nullptr;
    QTimer FPrepareTimer;
    int FPage = 0;
    TZoomMode FZoomMode = zmPageWidth;
    double FZoom = 1.0;
};

#include "report/QKfoReportPreview.h"

#include "report/QKReport.h"
#include "report/QKReportPageWidget.h"
#include "report/QKReportPainter.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double ScreenPixelsPerMm = 96 / 25.4;
constexpr int PagePadding = 24;

struct TZoomChoice
{
    const char* Text;
    TQKfoReportPreview::TZoomMode Mode;
    double Factor;
};
const TZoomChoice ZoomChoices[] = {
    {"Page width", TQKfoReportPreview::zmPageWidth, 1}, {"Whole page", TQKfoReportPreview::zmWholePage, 1},
    {"50%", TQKfoReportPreview::zmFactor, 0.5},         {"75%", TQKfoReportPreview::zmFactor, 0.75},
    {"100%", TQKfoReportPreview::zmFactor, 1},          {"150%", TQKfoReportPreview::zmFactor, 1.5},
    {"200%", TQKfoReportPreview::zmFactor, 2},
};
} // namespace

TQKfoReportPreview::TQKfoReportPreview(TQKReport& Report, const QString& Caption, QWidget* Parent)
    : QDialog(Parent), FReport(Report)
{
    setWindowTitle(Caption.isEmpty() ? QStringLiteral("Preview") : QStringLiteral("Preview - ") + Caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    BuildToolBar();
    FScroll = new QScrollArea(this);
    FScroll->setBackgroundRole(QPalette::Dark);
    FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FPageWidget = new TQKReportPageWidget;
    FScroll->setWidget(FPageWidget);
    FScroll->viewport()->installEventFilter(this);
    Layout->addWidget(FScroll, 1);
    resize(900, 700);

    ChoosePdfFile = [this] {
        QFileDialog D(this, QStringLiteral("Save as PDF"));
        D.setAcceptMode(QFileDialog::AcceptSave);
        D.setNameFilter(QStringLiteral("PDF file (*.pdf)"));
        D.setDefaultSuffix(QStringLiteral("pdf"));
        D.setOption(QFileDialog::DontConfirmOverwrite, false);
        return D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty() ? D.selectedFiles().constFirst()
                                                                             : QString();
    };
    ShowMessage = [this](const QString& Text) { QMessageBox::warning(this, windowTitle(), Text); };

    FPrepareTimer.setInterval(0);
    connect(&FPrepareTimer, &QTimer::timeout, this, &TQKfoReportPreview::PrepareMore);
    if (!FReport.Prepared() && !FReport.Terminated())
        FPrepareTimer.start();
    ShowPage();
}

TQKfoReportPreview::~TQKfoReportPreview() = default;

void TQKfoReportPreview::BuildToolBar()
{
    auto* Bar = new QWidget(this);
    auto* H = new QHBoxLayout(Bar);
    H->setContentsMargins(4, 4, 4, 4);
    auto Button = [&](const QString& Text, const QString& Tip, auto Slot) {
        auto* B = new QToolButton(Bar);
        B->setText(Text);
        B->setToolTip(Tip);
        connect(B, &QToolButton::clicked, this, Slot);
        H->addWidget(B);
        return B;
    };
    Button(QStringLiteral("Print"), QStringLiteral("Print the report"), [this] { PrintReport(); });
    Button(QStringLiteral("Save as PDF"), QStringLiteral("Save the report as a PDF file"), [this] {
        const QString F = ChoosePdfFile ? ChoosePdfFile() : QString();
        if (!F.isEmpty())
            SaveAsPdf(F);
    });
    H->addSpacing(12);
    FZoomBox = new QComboBox(Bar);
    for (const TZoomChoice& Z : ZoomChoices)
        FZoomBox->addItem(QString::fromLatin1(Z.Text));
    connect(FZoomBox, &QComboBox::activated, this, [this](int I) {
        if (I >= 0 && I < int(std::size(ZoomChoices)))
            SetZoom(ZoomChoices[I].Mode, ZoomChoices[I].Factor);
    });
    H->addWidget(FZoomBox);
    H->addSpacing(12);
    FFindEdit = new QLineEdit(Bar);
    FFindEdit->setPlaceholderText(QStringLiteral("Find"));
    FFindEdit->setMaximumWidth(160);
    connect(FFindEdit, &QLineEdit::returnPressed, this, [this] {
        if (!FindNext(FFindEdit->text()) && ShowMessage)
            ShowMessage(QStringLiteral("\"%1\" was not found.").arg(FFindEdit->text()));
    });
    H->addWidget(FFindEdit);
    H->addStretch(1);
    FFirst = Button(QStringLiteral("|<"), QStringLiteral("First page"), [this] { GoToPage(0); });
    FPrior = Button(QStringLiteral("<"), QStringLiteral("Previous page"), [this] { GoToPage(FPage - 1); });
    FPageEdit = new QSpinBox(Bar);
    FPageEdit->setKeyboardTracking(false);
    connect(FPageEdit, &QSpinBox::valueChanged, this, [this](int V) { GoToPage(V - 1); });
    H->addWidget(FPageEdit);
    FPageLabel = new QLabel(Bar);
    H->addWidget(FPageLabel);
    FNext = Button(QStringLiteral(">"), QStringLiteral("Next page"), [this] { GoToPage(FPage + 1); });
    FLast = Button(QStringLiteral(">|"), QStringLiteral("Last page"), [this] { GoToPage(PageCount() - 1); });
    H->addSpacing(12);
    Button(QStringLiteral("Close"), QStringLiteral("Close the preview"), [this] { reject(); });
    layout()->addWidget(Bar);
}

int TQKfoReportPreview::PageCount() const
{
    return FReport.PageCount();
}

void TQKfoReportPreview::PrepareMore()
{
    if (FReport.PrepareStep(PagesPerStep))
        FPrepareTimer.stop();
    UpdateNavigation();
}

void TQKfoReportPreview::GoToPage(int Index)
{
    Index = std::clamp(Index, 0, std::max(0, PageCount() - 1));
    if (Index == FPage && FPageWidget->Page().Items.size() > 0)
        return;
    FPage = Index;
    ShowPage();
}

void TQKfoReportPreview::ShowPage()
{
    const QSizeF Size = FReport.PageSize();
    double Factor = FZoom;
    const QSize Room = FScroll->viewport()->size() - QSize(PagePadding, PagePadding);
    if (FZoomMode == zmPageWidth && Size.width() > 0)
        Factor = std::max(0.1, Room.width() / (Size.width() * ScreenPixelsPerMm));
    else if (FZoomMode == zmWholePage && Size.width() > 0 && Size.height() > 0)
        Factor = std::max(0.1, std::min(Room.width() / (Size.width() * ScreenPixelsPerMm),
                                        Room.height() / (Size.height() * ScreenPixelsPerMm)));
    FZoom = Factor;
    FPageWidget->SetPage(FReport.Page(FPage), ScreenPixelsPerMm * Factor);
    UpdateNavigation();
}

void TQKfoReportPreview::UpdateNavigation()
{
    const int N = PageCount();
    const bool More = !FReport.Prepared() && !FReport.Terminated();
    FPageLabel->setText(QStringLiteral(" of %1%2 ").arg(N).arg(More ? QStringLiteral("+") : QString()));
    const QSignalBlocker Block(FPageEdit);
    FPageEdit->setRange(N > 0 ? 1 : 0, std::max(N, 0));
    FPageEdit->setValue(N > 0 ? FPage + 1 : 0);
    FFirst->setEnabled(FPage > 0);
    FPrior->setEnabled(FPage > 0);
    FNext->setEnabled(FPage + 1 < N);
    FLast->setEnabled(FPage + 1 < N);
}

void TQKfoReportPreview::SetZoom(TZoomMode Mode, double Factor)
{
    FZoomMode = Mode;
    FZoom = std::clamp(Factor, 0.1, 8.0);
    ShowPage();
}

bool TQKfoReportPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FScroll->viewport() && Event->type() == QEvent::Resize && FZoomMode != zmFactor)
        ShowPage();
    return QDialog::eventFilter(Watched, Event);
}

bool TQKfoReportPreview::FindNext(const QString& Text)
{
    if (Text.isEmpty())
        return false;
    while (!FReport.Prepared() && !FReport.Terminated())
        FReport.PrepareStep(PagesPerStep);
    for (int I = FPage + 1; I < PageCount(); ++I)
        for (const QString& T : FReport.Page(I).Texts())
            if (T.contains(Text, Qt::CaseInsensitive)) {
                GoToPage(I);
                return true;
            }
    return false;
}

bool TQKfoReportPreview::SaveAsPdf(const QString& FileName)
{
    QString Error;
    const bool Ok = SaveReportToPdf(FReport, FileName, Error);
    if (!Ok && ShowMessage)
        ShowMessage(Error);
    UpdateNavigation();
    return Ok;
}

void TQKfoReportPreview::PrintReport()
{
    QPrinter Printer(QPrinter::HighResolution);
    const QSizeF Size = FReport.PageSize();
    Printer.setPageSize(QPageSize(Size, QPageSize::Millimeter));
    Printer.setPageOrientation(Size.width() > Size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    Printer.setFullPage(true);
    QPrintDialog D(&Printer, this);
    if (D.exec() != QDialog::Accepted)
        return;
    while (!FReport.Prepared() && !FReport.Terminated())
        FReport.PrepareStep(PagesPerStep);
    QPainter P;
    if (!P.begin(&Printer)) {
        if (ShowMessage)
            ShowMessage(QStringLiteral("The printer cannot be started."));
        return;
    }
    const double DotsPerMm = Printer.resolution() / 25.4;
    int First = 0, Last = PageCount() - 1;
    if (Printer.printRange() == QPrinter::PageRange) {
        First = std::max(0, Printer.fromPage() - 1);
        Last = std::min(Last, Printer.toPage() - 1);
    } else if (Printer.printRange() == QPrinter::CurrentPage) {
        First = Last = FPage;
    }
    for (int I = First; I <= Last; ++I) {
        if (I > First)
            Printer.newPage();
        PaintReportPage(P, FReport.Page(I), DotsPerMm);
    }
    P.end();
    UpdateNavigation();
}

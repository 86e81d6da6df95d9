#include "schedules/QKScheduleForm.h"

#include "files/QKTextListFile.h"
#include "interfaces/QKScheduleHostIntf.h"
#include "link/QKDeviceMessages.h"
#include "schedules/QKScheduleRules.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>

namespace {
constexpr int LeftWidth = 305;
constexpr int StripWidth = 5;
} // namespace

void SetTextColor(QWidget& W, const QColor& C)
{
    QPalette P = W.palette();
    P.setColor(QPalette::WindowText, C);
    P.setColor(QPalette::Text, C);
    W.setPalette(P);
}

TQKScheduleForm::TQKScheduleForm(TQKDevComp& Comp, const QString& HelpTitle, QWidget* Parent)
    : QWidget(Parent), FComp(Comp)
{
    resize(654, 532);
    auto* Row = new QHBoxLayout(this);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(0);
    paCompColor = new QFrame(this);
    paCompColor->setFixedWidth(StripWidth);
    paCompColor->setAutoFillBackground(true);
    SetColorStrip(clWhite);
    Row->addWidget(paCompColor);

    auto* Left = new QWidget(this);
    Left->setFixedWidth(LeftWidth);
    paLeft = new QVBoxLayout(Left);
    Row->addWidget(Left);

    auto* Client = new QScrollArea(this);
    laInfo = new QLabel(Client);
    laInfo->setTextFormat(Qt::RichText);
    laInfo->setWordWrap(true);
    laInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    laInfo->setMargin(10);
    laInfo->setText(QStringLiteral("<b>%1</b><p>%2</p>")
                        .arg(HelpTitle.toHtmlEscaped(),
                             QStringLiteral("Read from the instrument when the dialog opens. Changes stay "
                                            "in the dialog until \"Send to Instrument\".")));
    Client->setWidget(laInfo);
    Client->setWidgetResizable(true);
    Client->setStyleSheet(QStringLiteral("QScrollArea, QLabel { background: #FFFFE1; }"));
    Row->addWidget(Client, 1);

    buSendIt = new QPushButton(QStringLiteral("Send to Instrument"), this);
    buSendIt->setEnabled(false);
    buPrintSchedule = new QPushButton(QStringLiteral("Print Schedule"), this);
    buExportSchedule = new QPushButton(QStringLiteral("Export Schedule"), this);
    connect(buPrintSchedule, &QPushButton::clicked, this, [this] { buPrintScheduleClick(); });
    connect(buExportSchedule, &QPushButton::clicked, this, [this] { buExportScheduleClick(); });

    ShowError = [this](const QString& T) { QMessageBox::critical(this, QStringLiteral("Error"), T); };
    ShowInformation = [this](const QString& T) {
        QMessageBox::information(this, QStringLiteral("Information"), T);
    };
    ChooseExportFile = [this](const QString& Folder, const QString& Proposed) {
        return QFileDialog::getSaveFileName(this, QString(), Folder + Proposed,
                                            QStringLiteral("Text-File (*.txt)"));
    };
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(WM_DEFERRED_START)));
}

void TQKScheduleForm::SetColorStrip(TColor Color)
{
    QPalette P = paCompColor->palette();
    // TColor keeps blue in its high byte.
    P.setColor(QPalette::Window, QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF));
    paCompColor->setPalette(P);
}

bool TQKScheduleForm::event(QEvent* E)
{
    if (E->type() == QEvent::Type(WM_DEFERRED_START)) {
        Start();
        return true;
    }
    return QWidget::event(E);
}

void TQKScheduleForm::ConnectMessages(TQKScheduleRules& R)
{
    R.ShowError = [this](const QString& T) {
        if (ShowError)
            ShowError(T);
    };
    R.ShowInformation = [this](const QString& T) {
        if (ShowInformation)
            ShowInformation(T);
    };
}

QString TQKScheduleForm::GetScheduleData(const QString& VarName, int RowNo)
{
    return Rules().ScheduleData(VarName, RowNo);
}

void TQKScheduleForm::buPrintScheduleClick()
{
    TakeEdits();
    if (TQKScheduleHostIntf* H = Rules().Host())
        H->PrintSchedule(Rules().ReportRows());
}

void TQKScheduleForm::buExportScheduleClick()
{
    TakeEdits();
    const TQKScheduleHostIntf* H = Rules().Host();
    const QString Folder = H ? H->LogFolder() : QString();
    const QString Proposed =
        ProposedListFileName(H ? H->LogFileName() : QString(), H ? H->DeviceName() : QString(),
                             FComp.Device.IdentNo(), NowSeconds());
    QString Name = ChooseExportFile ? ChooseExportFile(Folder, Proposed) : QString();
    if (Name.isEmpty())
        return;
    if (QFileInfo(Name).suffix().isEmpty())
        Name += QStringLiteral(".txt");
    if (!SaveLinesToTextFile(Rules().ExportLines(), Name) && ShowError)
        ShowError(QStringLiteral("The schedule could not be written to ") + Name);
}

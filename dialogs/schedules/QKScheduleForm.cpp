/*
 * Builds the controls that the programming dialogs share and connects them to the rules object a
 * derived dialog returns from Rules(). The constructor creates the three schedule buttons, but
 * only AddScheduleButtons puts them into the layout, so AddRowGrid has to be called first for the
 * rows to stand above them. Print and export call TakeEdits before they ask the rules for
 * anything, so that a dialog can hand over contents still standing in its edits. Both do nothing
 * further when the device offers no host interface.
 */
#include "schedules/QKScheduleForm.h"

#include "comp/QKComponentDevice.h"
#include "interfaces/QKScheduleHostIntf.h"
#include "schedules/QKColumnTitles.h"
#include "schedules/QKScheduleRules.h"
#include "schedules/QKScheduleText.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Room beside and between the rows' controls, small enough that every
// column fits the panel.
constexpr int PanelSideMargin = 2;
constexpr int RowsMargin = 0;
constexpr int ColumnSpacing = 2;
} // namespace

void SetTextColor(QWidget& W, const QColor& C)
{
    // Works on a copy of the widget's palette, so its other colours stay. Both roles are set
    // because labels draw with WindowText and edit fields with Text.
    QPalette P = W.palette();
    P.setColor(QPalette::WindowText, C);
    P.setColor(QPalette::Text, C);
    W.setPalette(P);
}

TQKScheduleForm::TQKScheduleForm(TQKDevComp& Comp, const QString& HelpTitle)
    : TQKfoControlling(Comp), FComp(Comp)
{
    // The schedule's rows need the panel's whole width.
    const QMargins M = LeftLayout()->contentsMargins();
    LeftLayout()->setContentsMargins(PanelSideMargin, M.top(), PanelSideMargin, M.bottom());
    SetHelpText(HelpTitle);
    buSendIt = new QPushButton(QStringLiteral("Send to Instrument"), this);
    buSendIt->setObjectName(QStringLiteral("buSendIt"));
    buSendIt->setEnabled(false);
    buPrintSchedule = new QPushButton(QStringLiteral("Print Schedule"), this);
    buPrintSchedule->setObjectName(QStringLiteral("buPrintSchedule"));
    buExportSchedule = new QPushButton(QStringLiteral("Export Schedule"), this);
    buExportSchedule->setObjectName(QStringLiteral("buExportSchedule"));
    // The pure virtual Rules() is reached only on a click, when the derived dialog is complete; it
    // must not be called from this constructor.
    connect(buPrintSchedule, &QPushButton::clicked, this, [this] { buPrintScheduleClick(); });
    connect(buExportSchedule, &QPushButton::clicked, this, [this] { buExportScheduleClick(); });

    ShowError = [this](const QString& T) { QMessageBox::critical(this, windowTitle(), T); };
    ShowInformation = [this](const QString& T) { ShowOperatorMessage(T); };
    ChooseExportFile = [this](const QString& Folder, const QString& Proposed) {
        return QFileDialog::getSaveFileName(this, QString(), Folder + Proposed,
                                            QStringLiteral("Text-File (*.txt)"));
    };
    PostDeferredStart();
}

int TQKScheduleForm::TripRowsOf(TQKDevComp& Comp)
{
    const TQKComponentDevice* X = ComponentDevice(Comp.Device);
    return X ? X->TripPositionCount() : 0;
}

QGridLayout* TQKScheduleForm::AddRowGrid(const std::vector<TColumnTitle>& Titles)
{
    auto* Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("ScrollBox1"));
    auto* Rows = new QWidget(Scroll);
    auto* Column = new QVBoxLayout(Rows);
    Column->setContentsMargins(RowsMargin, RowsMargin, RowsMargin, RowsMargin);
    auto* Grid = new QGridLayout;
    Grid->setHorizontalSpacing(ColumnSpacing);
    Grid->setVerticalSpacing(2);
    // Makes Rows the grid's parent widget. AddStateLabel and AddCopyArrow take the parent of their
    // controls from there, so the grid must be in place before they are called.
    Column->addLayout(Grid);
    // The rows stay together at the top however tall the dialog is.
    Column->addStretch(1);
    Scroll->setWidget(Rows);
    Scroll->setWidgetResizable(true);
    // Every column fits the panel: the rows scroll only up and down, so the
    // titles above them always stand over their columns.
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The titles stay outside the scroll area, so they remain visible while the rows scroll.
    auto* Head = new TQKColumnTitles(*Grid, *Rows, this);
    Head->setObjectName(QStringLiteral("Panel3"));
    for (const TColumnTitle& T : Titles)
        Head->AddTitle(T.Column, T.Text);
    LeftLayout()->addWidget(Head);
    // The stretch of 1 gives the rows the height that the titles and buttons leave.
    LeftLayout()->addWidget(Scroll, 1);
    return Grid;
}

QLabel* TQKScheduleForm::AddStateLabel(QGridLayout& Grid, int Row, int Column, const QString& Name)
{
    auto* S = new QLabel(Grid.parentWidget());
    S->setObjectName(Name);
    Grid.addWidget(S, Row, Column);
    // The last column: the states take what the row leaves.
    Grid.setColumnStretch(Column, 1);
    return S;
}

QToolButton* TQKScheduleForm::AddCopyArrow(QGridLayout& Grid, int Row, int Column,
                                           std::function<void()> Click)
{
    auto* A = new QToolButton(Grid.parentWidget());
    A->setArrowType(Qt::DownArrow);
    A->setFixedSize(18, 22);
    A->setEnabled(false);
    // With this as context the connection ends with the form, so Click may safely capture it.
    connect(A, &QToolButton::clicked, this, std::move(Click));
    Grid.addWidget(A, Row, Column);
    return A;
}

void TQKScheduleForm::AddScheduleButtons(std::function<void()> Send)
{
    LeftLayout()->addWidget(buSendIt);
    // To be called once per dialog: a second call would connect Send again and one click would
    // send twice.
    connect(buSendIt, &QPushButton::clicked, this, std::move(Send));
    LeftLayout()->addWidget(buPrintSchedule);
    LeftLayout()->addWidget(buExportSchedule);
}

bool TQKScheduleForm::MayProgram(bool Enable)
{
    // Without an action device TripPosition() is 0 and does not block programming. The connection
    // is asked about last, only when the other two conditions hold.
    return Enable && Rules().TripPosition() == 0 && DeviceConnected();
}

void TQKScheduleForm::ConnectMessages(TQKScheduleRules& R)
{
    // Looks up the form's ShowError at each message instead of copying it, so a function replaced
    // later still takes effect. The inner test is needed because calling an empty std::function
    // throws. R keeps a pointer to this form and must not send messages after it is gone.
    R.ShowError = [this](const QString& T) {
        if (ShowError)
            ShowError(T);
    };
    R.ShowInformation = [this](const QString& T) {
        if (ShowInformation)
            ShowInformation(T);
    };
}

void TQKScheduleForm::GetScheduleData(const QString& VarName, int RowNo, QString& Value)
{
    Value = Rules().ScheduleData(VarName, RowNo);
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
    TQKScheduleHostIntf* H = Rules().Host();
    if (!H || !ChooseExportFile)
        return;
    const QString Name = ScheduleExportFileName(ChooseExportFile, H->LogFolder(), H->ListFileProposal());
    // An empty name means the operator cancelled.
    if (Name.isEmpty())
        return;
    H->SaveListToFile(Rules().ExportLines(), Name);
}

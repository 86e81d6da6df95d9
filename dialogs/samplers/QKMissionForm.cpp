/*
 * Builds the parts that the sampler mission dialogs have in common and refreshes them as the
 * instrument's state changes. A derived dialog calls the Add... methods it needs; the rows, the
 * error panel and the edits are appended to the left layout, so the order of calls is the order on
 * screen. ShowActive and ShowErrorText do nothing while their part has not been added. Schedule(),
 * supplied by the derived dialog, feeds both the report, which reads it cell by cell through
 * GetScheduleData, and the text export.
 */
#include "samplers/QKMissionForm.h"

#include "base/QKFieldLegend.h"
#include "controlling/QKClock105.h"
#include "edits/QKDoubleEdit.h"
#include "interfaces/QKScheduleHostIntf.h"
#include "samplers/QKMissionRules.h"
#include "schedules/QKScheduleRules.h"
#include "schedules/QKScheduleText.h"

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int TickMs = 1000;
constexpr int CaptionWidth = 150;
} // namespace

// Sets two palette roles because labels draw with WindowText and edits with Text. The widget's own
// palette is read and written back, so its other colours stay as they are.
void SetLabelColor(QWidget& W, const QColor& C)
{
    QPalette P = W.palette();
    P.setColor(QPalette::WindowText, C);
    P.setColor(QPalette::Text, C);
    W.setPalette(P);
}

// The edit's colour itself is the record of "not yet sent". A value changed by the program, for
// example by a limit or a change of unit, has to go through here, or the mark is lost although the
// instrument still holds the old value.
void SetKeepingColor(TQKDoubleEdit& E, double V)
{
    if (E.FontColor() == QColor(Qt::red))
        E.SetAsDoubleRed(V);
    else
        E.SetAsDouble(V);
}

TQKMissionForm::TQKMissionForm(TQKDevComp& AComp, bool SetsBusy, const QString& HelpTitle)
    : TQKfoControlling(AComp, SetsBusy), FHelpTitle(HelpTitle)
{
    SetHelpText(HelpTitle);
    ChooseExportFile = [this](const QString& Folder, const QString& Proposed) {
        // Folder and proposed name are joined without a separator, so the folder has to end with
        // one for the file to be proposed inside it.
        return QFileDialog::getSaveFileName(this, QString(), Folder + Proposed,
                                            QStringLiteral("Text-File (*.txt)"));
    };
}

void TQKMissionForm::AddSendButton()
{
    buSendIt = AddButton(QStringLiteral("buSendIt"), QStringLiteral("Send to Instrument"));
    // Starts disabled and without a click handler; the derived dialog connects it, since what is
    // sent differs from programme to programme.
    buSendIt->setEnabled(false);
}

void TQKMissionForm::AddActiveRow()
{
    auto* Line = new QHBoxLayout;
    laActiveInactive = new QLabel(QStringLiteral("INACTIVE"), paLeft);
    laActiveInactive->setObjectName(QStringLiteral("laActiveInactive"));
    QFont F = laActiveInactive->font();
    F.setBold(true);
    laActiveInactive->setFont(F);
    buProgOnOff = new QPushButton(QStringLiteral("Activate"), paLeft);
    buProgOnOff->setObjectName(QStringLiteral("buProgOnOff"));
    buProgOnOff->setEnabled(false);
    Line->addWidget(laActiveInactive, 1);
    Line->addWidget(buProgOnOff, 1);
    LeftLayout()->addLayout(Line);
}

void TQKMissionForm::AddErrorPanel()
{
    paErrors = new QFrame(paLeft);
    paErrors->setObjectName(QStringLiteral("paErrors"));
    paErrors->setFrameShape(QFrame::Panel);
    paErrors->setFrameShadow(QFrame::Sunken);
    // These heights are for one line of text; ShowErrorText enlarges the panel and its label by
    // the same amount.
    paErrors->setFixedHeight(ErrorPanelHeight);
    auto* L = new QVBoxLayout(paErrors);
    L->setContentsMargins(4, 4, 4, 4);
    laErrors = new QLabel(paErrors);
    laErrors->setObjectName(QStringLiteral("laErrors"));
    laErrors->setFixedHeight(ErrorLineHeight);
    L->addWidget(laErrors);
    LeftLayout()->addWidget(paErrors);
}

void TQKMissionForm::AddScheduleButtons()
{
    buPrintSchedule = AddButton(QStringLiteral("buPrintSchedule"), QStringLiteral("Print Schedule"));
    buExportSchedule = AddButton(QStringLiteral("buExportSchedule"), QStringLiteral("Export Schedule"));
    connect(buPrintSchedule, &QPushButton::clicked, this, [this] { buPrintScheduleClick(); });
    connect(buExportSchedule, &QPushButton::clicked, this, [this] { buExportScheduleClick(); });
}

// Returns the unit label so that the caller can rename the unit later, or null if the row has
// none.
QLabel* TQKMissionForm::AddEditRow(const QString& Caption, QWidget* Edit, const QString& Unit)
{
    auto* Line = new QHBoxLayout;
    auto* Cap = new QLabel(Caption, paLeft);
    Cap->setFixedWidth(CaptionWidth);
    Cap->setWordWrap(true);
    // The caller creates the edit without a parent; from here on the left panel owns and deletes
    // it.
    Edit->setParent(paLeft);
    Line->addWidget(Cap);
    Line->addWidget(Edit, 1);
    QLabel* UnitLabel = nullptr;
    // Tests for null, not for empty: an empty but non-null unit still gets a label that can be
    // filled later.
    if (!Unit.isNull()) {
        UnitLabel = new QLabel(Unit, paLeft);
        Line->addWidget(UnitLabel);
    }
    LeftLayout()->addLayout(Line);
    return UnitLabel;
}

void TQKMissionForm::AddUnitTime(std::function<TQKDevComp*()> Clock)
{
    // Has to be stored before the first Timer1Timer call below, which returns at once without a
    // clock function.
    FClock = std::move(Clock);
    QLabel* Time = AddValueLabel(QStringLiteral("laRaw1"), QStringLiteral("Unit Time"));
    Time->setFixedWidth(LeftPanelWidth / 2 + 40);
    Time->clear();
    auto* Legend = new TQKFieldLegend(QStringLiteral("    M     D      Y               H       M      S"),
                                      QKMissionRules::UnitTimeText(0, 0), *Time, paLeft);
    LeftLayout()->addWidget(Legend);
    // The caption is looked up by its object name; if it is not found the entry is null, which
    // Timer1Timer skips.
    FUnitTimeLine = {Time, findChild<QLabel*>(QStringLiteral("laRaw1Caption")), Legend};
    Timer1 = new QTimer(this);
    Timer1->setInterval(TickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    // The first call is made directly, so the line is right at once and not only after the first
    // second.
    Timer1Timer();
}

void TQKMissionForm::Timer1Timer()
{
    if (!Comp || !FClock)
        return;
    // The clock is asked for again on each tick, so linking or unlinking one while the dialog is
    // open shows or hides the line with the next tick. A linked component of another type counts
    // as no clock.
    auto* Clock = dynamic_cast<TQK105*>(FClock());
    // Without a clock the instrument's time is unknown: the line is not shown.
    for (QWidget* L : FUnitTimeLine)
        if (L)
            L->setVisible(Clock != nullptr);
    if (Clock)
        SetLabel(QStringLiteral("laRaw1"),
                 QKMissionRules::UnitTimeText(TQK105::Now(), Clock->DeviceClockOffset()));
}

void TQKMissionForm::ShowActive(bool Active)
{
    // Label and button are created together in AddActiveRow, so this test covers both.
    if (!laActiveInactive)
        return;
    laActiveInactive->setText(Active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"));
    SetLabelColor(*laActiveInactive, Active ? Qt::red : Qt::black);
    buProgOnOff->setText(Active ? QStringLiteral("Deactivate") : QStringLiteral("Activate"));
}

void TQKMissionForm::ShowErrorText(const QString& Text, bool Ok, int Lines)
{
    if (!laErrors)
        return;
    // Three lines give 18 * 2 = 36 extra pixels: a label of 54 and a panel of 65. A count of 0 or
    // 1 restores the one-line size, so an earlier, longer text leaves no gap.
    const int Extra = ErrorLineHeight * std::max(0, Lines - 1);
    laErrors->setText(QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    SetLabelColor(*laErrors, Ok ? QColor(Qt::darkGreen) : QColor(Qt::red));
    laErrors->setFixedHeight(ErrorLineHeight + Extra);
    paErrors->setFixedHeight(ErrorPanelHeight + Extra);
}

void TQKMissionForm::ShowProgrammingSucceeded()
{
    ShowOperatorMessage(ProgrammingSucceededText);
}

void TQKMissionForm::GetScheduleData(const QString& VarName, int RowNo, QString& Value)
{
    // Built anew for each cell, so the report gets the dialog's present contents. Rows count from
    // 0; an unknown name or a row out of range leaves Value untouched.
    const TMissionSchedule S = Schedule();
    const bool InRows = RowNo >= 0 && RowNo < int(S.Rows.size());
    if (VarName == QLatin1String("Head1"))
        Value = S.Head1;
    else if (VarName == QLatin1String("Head2"))
        Value = S.Head2;
    else if (VarName == QLatin1String("CompName"))
        Value = S.CompName;
    else if (VarName == QLatin1String("Data1") && InRows)
        Value = S.Rows[size_t(RowNo)].first;
    else if (VarName == QLatin1String("Data2") && InRows)
        Value = S.Rows[size_t(RowNo)].second;
}

void TQKMissionForm::buPrintScheduleClick()
{
    // Only the number of rows is passed on. A device without the schedule host interface prints
    // nothing.
    if (auto* H = dynamic_cast<TQKScheduleHostIntf*>(&Device()))
        H->PrintSchedule(int(Schedule().Rows.size()));
}

void TQKMissionForm::buExportScheduleClick()
{
    auto* H = dynamic_cast<TQKScheduleHostIntf*>(&Device());
    if (!H || !ChooseExportFile)
        return;
    const QString Name = ScheduleExportFileName(ChooseExportFile, H->LogFolder(), H->ListFileProposal());
    if (Name.isEmpty())
        return;
    QStringList Lines{
        ScheduleExportHeader(H->DeviceLongName(), H->DeviceName(), Device().IdentNo(), FHelpTitle)};
    H->SaveListToFile(Lines + Schedule().ExportLines, Name);
}

/*
 * Shows a real-time schedule as rows of date, time and duration and keeps them consistent through
 * the rules object, which holds the times. Opening the dialog reads the instrument if it is
 * connected and then fills the rows. Each edit handler switches Ready off, hands the change to the
 * rules and redraws through ShowDatesFromIDX, which switches Ready on again. While Ready is off,
 * signals raised by the redraw are ignored, so one change cannot set off another.
 */
#include "schedules/QKfoRealTimeControlling.h"

#include "base/QKCommandGuard.h"
#include "controls/QKDatePicker.h"
#include "edits/QKClockEdit.h"
#include "edits/QKHourMinuteEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
// A type outside the family gets a neutral variant; being static, it can be returned by reference.
const TRealTimeVariant& VariantOf(const TQKDevComp& C)
{
    static const TRealTimeVariant Fallback{0, false, false, swNets, ""};
    const TRealTimeVariant* V = RealTimeVariant(C.CompType);
    return V ? *V : Fallback;
}
} // namespace

TQKfoRealTimeControlling::TQKfoRealTimeControlling(TQKDevComp& Comp)
    : TQKScheduleForm(Comp, QStringLiteral("REAL-TIME PROGRAMMING")),
      FRules(Comp, VariantOf(Comp), TripRowsOf(Comp))
{
    ConnectMessages(FRules);
    QGridLayout* Grid = AddRowGrid({{0, QStringLiteral("No.")},
                                    {1, QStringLiteral("Date")},
                                    {2, QStringLiteral("Time")},
                                    {3, QStringLiteral("Duration")},
                                    {5, QStringLiteral("State")}});
    QWidget* Rows = Grid->parentWidget();
    // Rows count from 0 here, but object names count from 1: row 0 holds edDate1, edTime1 and
    // la2_1.
    for (int I = 0; I < FRules.RowCount; ++I) {
        Grid->addWidget(new QLabel(Caption(I), Rows), I, 0);
        auto* D = new TQKDatePicker(Rows);
        D->setObjectName(QStringLiteral("edDate%1").arg(I + 1));
        D->SetFormat(QStringLiteral("MM-dd-yyyy"));
        D->setEnabled(false);
        connect(D, &TQKDatePicker::OnChange, this, [this, I] { DateTimePickerChange(I); });
        connect(D, &TQKDatePicker::OnCloseUp, this, [this, I] { DateTimePickerChange(I); });
        Grid->addWidget(D, I, 1);
        Dates.push_back(D);
        auto* T = new TQKTimeEdit(Rows);
        T->setObjectName(QStringLiteral("edTime%1").arg(I + 1));
        T->setEnabled(false);
        connect(T, &TQKTimeEdit::OnExit, this, [this, I] { EditTimeChange(I); });
        Grid->addWidget(T, I, 2);
        TimeEdits.push_back(T);
        // A duration leads from one row to the next, so the last row has none: 5 rows make 4
        // durations and 4 arrows. Code that indexes these two vectors must check their size.
        if (I < FRules.RowCount - 1) {
            auto* H = new TQKHourMinuteEdit(Rows);
            H->setObjectName(QStringLiteral("edDur%1").arg(I + 1));
            H->setEnabled(false);
            connect(H, &TQKHourMinuteEdit::OnExit, this, [this, I] { EditHourMinuteChange(I); });
            Grid->addWidget(H, I, 3);
            Durations.push_back(H);
            Arrows.push_back(AddCopyArrow(*Grid, I, 4, [this, I] { SpeedButtonClick(I); }));
        }
        States.push_back(AddStateLabel(*Grid, I, 5, QStringLiteral("la2_%1").arg(I + 1)));
    }
    AddScheduleButtons([this] { buSendItClick(); });
    Ready = true;
}

QString TQKfoRealTimeControlling::Caption(int I) const
{
    return FRules.Caption(I);
}

void TQKfoRealTimeControlling::Start()
{
    TQKCommandGuard Sequence(*this);
    if (FRules.Connected())
        FRules.QueryAllPositions();
    ShowDatesFromIDX(0);
}

void TQKfoRealTimeControlling::EnableCommandControls(bool Enable)
{
    SetBuEnabled(MayProgram(Enable));
    // This catches a move of the trip position, since enabling alone does not touch the labels.
    if (FRules.TripPosition() != ShownPosition)
        SetActiveDoneWaiting();
}

void TQKfoRealTimeControlling::SetBuEnabled(bool E)
{
    FEnabled = E;
    buSendIt->setEnabled(E);
    for (int I = 0; I < FRules.RowCount; ++I) {
        // A row the instrument did not answer for cannot be edited.
        const bool Row = E && I < FRules.Times.Count() && FRules.Times.GetItem(I).Read;
        Dates[I]->setEnabled(Row);
        TimeEdits[I]->setEnabled(Row);
        if (I < static_cast<int>(Durations.size())) {
            Durations[I]->setEnabled(Row);
            Arrows[I]->setEnabled(Row);
        }
    }
}

void TQKfoRealTimeControlling::SetActiveDoneWaiting()
{
    ShownPosition = FRules.TripPosition();
    for (int I = 0; I < FRules.RowCount; ++I) {
        const bool Unread = I < FRules.Times.Count() && !FRules.Times.GetItem(I).Read;
        States[I]->setText(Unread ? NotReadText : FRules.State(I));
    }
}

void TQKfoRealTimeControlling::ShowRow(int I)
{
    if (I >= FRules.Times.Count())
        return;
    const TRealTime& E = FRules.Times.GetItem(I);
    // An unread row keeps whatever its edits held; only its state label tells the operator.
    if (!E.Read) {
        States[I]->setText(NotReadText);
        return;
    }
    // The picker handles whole days, so the date and both limits are cut to the start of their
    // day. The time of day goes to the time edit.
    Dates[I]->SetDateAndLimits(MinutesToDateTime(DayStart(E.Time)), MinutesToDateTime(DayStart(E.MinTime)),
                               MinutesToDateTime(DayStart(E.MaxTime)));
    TimeEdits[I]->SetAsDateTime(MinutesToDateTime(E.Time));
    if (I < static_cast<int>(Durations.size()))
        Durations[I]->SetAsDateTime(MinutesToDateTime(E.Step));
}

void TQKfoRealTimeControlling::ShowDatesFromIDX(int Index)
{
    Ready = false;
    // Redrawing starts one row early so that the duration leading up to the changed row is
    // refreshed as well. Index 3 starts at row 2, and index 0 stays at row 0.
    for (int I = std::max(0, Index - 1); I < FRules.RowCount; ++I)
        ShowRow(I);
    // The last enable state is applied again, because a row's edits also depend on whether it has
    // been read.
    SetBuEnabled(FEnabled);
    SetActiveDoneWaiting();
    Ready = true;
}

void TQKfoRealTimeControlling::buSendItClick()
{
    TQKCommandGuard Sequence(*this);
    // Dates and times stay red while SendChecked runs, including any message it shows; the invalid
    // colour passed afterwards restores the normal background.
    if (FRules.Expired())
        ChangeDateTimeColor(Qt::red);
    FRules.SendChecked();
    ChangeDateTimeColor(QColor());
}

void TQKfoRealTimeControlling::ChangeDateTimeColor(const QColor& Color)
{
    for (int I = 0; I < FRules.RowCount; ++I) {
        for (QWidget* W : {static_cast<QWidget*>(Dates[I]), static_cast<QWidget*>(TimeEdits[I])}) {
            QPalette P = W->palette();
            // The normal colour comes from the form's palette, as the widget's own may still hold
            // the red.
            P.setColor(QPalette::Base, Color.isValid() ? Color : palette().color(QPalette::Base));
            W->setPalette(P);
        }
    }
}

void TQKfoRealTimeControlling::DateTimePickerChange(int I)
{
    if (!Ready)
        return;
    // Ready stays off until ShowDatesFromIDX ends, so a return added in between would leave the
    // dialog deaf to further edits.
    Ready = false;
    FRules.ChangeDate(I, DateTimeToMinutes(Dates[I]->Date()));
    ShowDatesFromIDX(I);
}

void TQKfoRealTimeControlling::EditTimeChange(int I)
{
    // The row's entry is read below, before the rules are called, so the index is checked here.
    if (!Ready || I >= FRules.Times.Count())
        return;
    Ready = false;
    const qint64 Day = DayStart(FRules.Times.GetItem(I).Time);
    // The edit supplies only a time of day, which is added to the day the row already has: 14:30
    // adds 14 * 60 + 30 = 870 minutes to the start of that day.
    FRules.ChangeTime(I, Day + MinuteOfDay(DateTimeToMinutes(TimeEdits[I]->AsDateTime())));
    ShowDatesFromIDX(I);
}

void TQKfoRealTimeControlling::EditHourMinuteChange(int I)
{
    if (!Ready)
        return;
    Ready = false;
    // ShowRow writes the step as a date-time, and this turns it back into minutes.
    FRules.ChangeDuration(I, DateTimeToMinutes(Durations[I]->AsDateTime()));
    ShowDatesFromIDX(I);
}

void TQKfoRealTimeControlling::SpeedButtonClick(int I)
{
    if (!Ready)
        return;
    Ready = false;
    FRules.CopyStep(I);
    ShowDatesFromIDX(I);
}

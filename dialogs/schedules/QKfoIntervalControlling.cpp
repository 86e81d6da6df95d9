/*
 * Shows an interval schedule as one row of widgets per entry and passes the operator's edits to
 * the rules object, which holds the values. Opening the dialog reads the instrument if it is
 * connected, then fills the edits from the rules. A typed value goes to the rules first, and what
 * they store is written back when it differs. The Ready flag keeps the dialog's own writes to the
 * edits from being taken for typing.
 */
#include "schedules/QKfoIntervalControlling.h"

#include "base/QKCommandGuard.h"
#include "edits/QKHourMinuteEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
// A type outside the family gets a neutral variant instead of a null. It is static because the
// reference outlives this call.
const TIntervalVariant& VariantOf(const TQKDevComp& C)
{
    static const TIntervalVariant Fallback{0, false, false, swNets, 1499};
    const TIntervalVariant* V = IntervalVariant(C.CompType);
    return V ? *V : Fallback;
}
} // namespace

TQKfoIntervalControlling::TQKfoIntervalControlling(TQKDevComp& Comp)
    : TQKScheduleForm(Comp, QStringLiteral("INTERVAL PROGRAMMING")),
      FRules(Comp, VariantOf(Comp), TripRowsOf(Comp))
{
    ConnectMessages(FRules);
    QGridLayout* Grid = AddRowGrid(
        {{0, QStringLiteral("No.")}, {1, QStringLiteral("Duration")}, {3, QStringLiteral("State")}});
    QWidget* Rows = Grid->parentWidget();
    const int N = FRules.RowCount;
    // Row 0 is the start interval; rows 1 .. N-1 the durations; 149 and 167
    // add a row N with its state only.
    const int Shown = N + (FRules.Variant.StateOnlyRow ? 1 : 0);
    for (int K = 0; K < Shown; ++K) {
        Grid->addWidget(new QLabel(K == 0 ? QStringLiteral("Start interval:") : FRules.Caption(K), Rows), K,
                        0);
        if (K < N) {
            auto* E = new TQKHourMinuteEdit(Rows);
            E->setObjectName(K == 0 ? QStringLiteral("edStartInterval") : QStringLiteral("edDur%1").arg(K));
            E->setEnabled(false);
            // The last duration takes its cap when it is left, the others while typing.
            if (K == N - 1 && K > 0)
                connect(E, &TQKHourMinuteEdit::OnExit, this, [this, K] { EditHourMinuteChange(K); });
            else
                connect(E, &TQKHourMinuteEdit::OnChange, this, [this, K] { EditHourMinuteChange(K); });
            Grid->addWidget(E, K, 1);
            Edits.push_back(E);
        }
        // With N = 5, rows 0 to 3 get an arrow and the last has none. The second condition gives
        // the start row its arrow even when N is 1. Arrows are added without gaps, so an arrow's
        // index is its row.
        if (K < N - 1 || (K == 0 && N > 0))
            Arrows.push_back(AddCopyArrow(*Grid, K, 2, [this, K] { SpeedButtonClick(K); }));
        QLabel* S = AddStateLabel(*Grid, K, 3, QStringLiteral("la2_%1").arg(K));
        // This row has no entry in the rules and so no edit; the text stands until the rules
        // supply a state for it.
        if (K == N)
            S->setText(QStringLiteral("open"));
        States.push_back(S);
    }
    AddScheduleButtons([this] { buSendItClick(); });
    Ready = true;
}

void TQKfoIntervalControlling::Start()
{
    TQKCommandGuard Sequence(*this);
    if (FRules.Connected())
        FRules.QueryAllPositions();
    ShowDatesFromIDX(0);
}

void TQKfoIntervalControlling::ShowDatesFromIDX(int Index)
{
    // Writing to an edit may raise its change signal; with Ready off, EditHourMinuteChange ignores
    // it.
    Ready = false;
    for (int I = std::max(0, Index); I < static_cast<int>(Edits.size()) && I < FRules.Intervals.Count();
         ++I) {
        const TIntervalEntry& E = FRules.Intervals.GetItem(I);
        if (E.Read)
            Edits[I]->SetHoursMinutes(E.Minutes, E.Hours);
    }
    SetActiveDoneWaiting();
    Ready = true;
}

void TQKfoIntervalControlling::EnableCommandControls(bool Enable)
{
    SetBuEnabled(MayProgram(Enable));
    // The labels are rewritten only when the position has moved. ShownPosition starts at -1.
    if (FRules.TripPosition() != ShownPosition)
        SetActiveDoneWaiting();
}

void TQKfoIntervalControlling::SetBuEnabled(bool E)
{
    FEnabled = E;
    buSendIt->setEnabled(E);
    for (int I = 0; I < static_cast<int>(Edits.size()); ++I) {
        // A row without a read value stays locked even when programming is allowed.
        const bool Row = E && I < FRules.Intervals.Count() && FRules.Intervals.GetItem(I).Read;
        Edits[I]->setEnabled(Row);
        if (I < static_cast<int>(Arrows.size()))
            Arrows[I]->setEnabled(Row);
    }
}

void TQKfoIntervalControlling::SetActiveDoneWaiting()
{
    ShownPosition = FRules.TripPosition();
    for (int K = 0; K < static_cast<int>(States.size()); ++K) {
        // The state-only row lies beyond Count(), so it can never be marked as unread.
        const bool Unread = K < FRules.Intervals.Count() && !FRules.Intervals.GetItem(K).Read;
        if (Unread)
            States[K]->setText(NotReadText);
        else if (FRules.HasState(K))
            States[K]->setText(FRules.State(K));
    }
}

void TQKfoIntervalControlling::buSendItClick()
{
    TQKCommandGuard Sequence(*this);
    FRules.SendChecked();
}

void TQKfoIntervalControlling::EditHourMinuteChange(int I)
{
    if (!Ready)
        return;
    Ready = false;
    quint8 Minutes = 0;
    quint16 Hours = 0;
    Edits[I]->GetHoursMinutes(Minutes, Hours);
    // The edit is rewritten only if the rules stored something else, such as a capped value, so
    // that ordinary typing is not disturbed.
    if (FRules.SetTyped(I, Hours, Minutes)) {
        const TIntervalEntry& E = FRules.Intervals.GetItem(I);
        if (E.Hours != Hours || E.Minutes != Minutes)
            Edits[I]->SetHoursMinutes(E.Minutes, E.Hours);
    }
    Ready = true;
}

void TQKfoIntervalControlling::SpeedButtonClick(int I)
{
    if (!Ready)
        return;
    FRules.CopyToFollowing(I);
    ShowDatesFromIDX(I);
}

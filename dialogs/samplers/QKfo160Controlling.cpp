/*
 * Edits two times of day, the flushing start and the injection, and sends just those that differ
 * from the component's values. A time echoed by the instrument replaces both the stored value and
 * the edit's content. The mode byte decides whether the flushing panel is shown, and the panel's
 * state in turn decides whether the schedule lists the flushing start.
 */
#include "samplers/QKfo160Controlling.h"

#include "base/QKCommandGuard.h"
#include "edits/QKClockEdit.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKMissionRules.h"
#include "samplers/QKTovrPrograms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr quint8 NoFlushingBit = 0x20, EarlyFlushingBit = 0x02;
constexpr int FlushingIndex = 0, InjectionIndex = 1;
// The echoed time: BCD nn hh at 5 and 6.
constexpr int TimeReplySize = 6;
} // namespace

const QString TQKfo160Controlling::Title = QStringLiteral("TIME PROGRAMMING FOR TOVR");

TQKfo160Controlling::TQKfo160Controlling(TQK160& AComp) : TQKfoTovrProgram(AComp, Title), QK160(&AComp)
{
    // TimePanel creates the edit and stores it through its reference parameter, so the edit can be
    // used only after this call.
    paStartDepth =
        TimePanel(QStringLiteral("paStartDepth"), QStringLiteral("Start Time Flushing:"), edStartTime1);
    edStartTime1->setObjectName(QStringLiteral("edStartTime1"));
    paInjDepth = TimePanel(QStringLiteral("paInjDepth"), QStringLiteral("Time Injection:"), edStartTime2);
    edStartTime2->setObjectName(QStringLiteral("edStartTime2"));
    edStartTime1->SetAsDateTime(AComp.StartTime1);
    edStartTime2->SetAsDateTime(AComp.StartTime2);
    Edits = {edStartTime1, edStartTime2};
    AddUnitTime([this] { return QK160->ClockComp(); });
    AddSamplerControls();
    connect(buSendIt, &QPushButton::clicked, this, [this] { buSendItClick(); });
    ShowInitialState();
}

QWidget* TQKfo160Controlling::TimePanel(const QString& Name, const QString& Caption, TQKTimeEdit*& Edit)
{
    auto* P = new QWidget(paLeft);
    P->setObjectName(Name);
    auto* L = new QHBoxLayout(P);
    L->setContentsMargins(0, 0, 0, 0);
    auto* Cap = new QLabel(Caption, P);
    Cap->setFixedWidth(150);
    Edit = new TQKTimeEdit(P);
    L->addWidget(Cap);
    L->addWidget(Edit, 1);
    LeftLayout()->addWidget(P);
    return P;
}

// The no flushing bit wins over the early one: 0x02 shows the panel, 0x22 and 0x00 hide it.
bool TQKfo160Controlling::FlushingStartShown(quint8 Mode) const
{
    return !(Mode & NoFlushingBit) && (Mode & EarlyFlushingBit);
}

void TQKfo160Controlling::ShowFlushingStart(bool Shown)
{
    paStartDepth->setVisible(Shown);
}

void TQKfo160Controlling::buSendItClick()
{
    if (!Comp || !buSendIt->isEnabled())
        return;
    // Compared with the component's values; when neither differs, no command is sent and no
    // message appears.
    const bool Send1 = edStartTime1->AsDateTime() != QK160->StartTime1;
    const bool Send2 = edStartTime2->AsDateTime() != QK160->StartTime2;
    if (!Send1 && !Send2)
        return;
    // Both times are tried even if the first fails. If flushing is refused and injection accepted,
    // the new injection time stays stored but the success message is withheld.
    bool Ok = true;
    {
        TQKCommandGuard Guard(*this);
        if (Send1)
            Ok &= ChangeStartTime1();
        if (Send2)
            Ok &= ChangeStartTime2();
    }
    if (Ok)
        ShowProgrammingSucceeded();
}

// On failure or a short reply neither Stored nor Edit is touched, so the typed time remains for
// another try. The minutes come first in the echo: 30 08 in hex is 08:30.
bool TQKfo160Controlling::ChangeStartTime(int Index, TQKTimeEdit& Edit, TDateTime& Stored)
{
    if (!DeviceConnected())
        return false;
    if (SendCommand(QKMissionRules::StartTimePayload(QK160->CompType, Index, Edit.AsDateTime())) != 1 ||
        LastReply().size() < TimeReplySize)
        return false;
    Stored = BcdNNHHToTime(LastReply(), ReplyValuePos);
    Edit.SetAsDateTime(Stored);
    return true;
}

bool TQKfo160Controlling::ChangeStartTime1()
{
    return ChangeStartTime(FlushingIndex, *edStartTime1, QK160->StartTime1);
}

bool TQKfo160Controlling::ChangeStartTime2()
{
    return ChangeStartTime(InjectionIndex, *edStartTime2, QK160->StartTime2);
}

void TQKfo160Controlling::MotorPositionChanged()
{
    ShowSamplerErrors(true);
}

TMissionSchedule TQKfo160Controlling::Schedule() const
{
    const QString Flushing = edStartTime1->text(), Injection = edStartTime2->text();
    TMissionSchedule S;
    S.CompName = Title;
    S.ExportLines = {QString()};
    // isHidden looks at the panel's own state; isVisible would also be false whenever the
    // surrounding window is not shown, and the row would be lost.
    if (!paStartDepth->isHidden()) {
        S.Rows.push_back({QStringLiteral("Start Time Flushing"), Flushing});
        S.ExportLines << QStringLiteral("Start Time Flushing \t") + Flushing;
    }
    S.Rows.push_back({QStringLiteral("Time Injection"), Injection});
    S.ExportLines << QStringLiteral("Time Injection \t") + Injection;
    return S;
}

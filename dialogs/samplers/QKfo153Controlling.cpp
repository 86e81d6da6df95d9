/*
 * Edits the start time and runtime of a sampler program. Start reads both values from the
 * instrument in one reply and fills the edits; the send button writes both in one command.
 * StartTime and Runtime hold what was last read or successfully sent, while the edits may already
 * hold newer input. The deferred start is posted at the end of construction, when the edits it
 * fills exist.
 */
#include "samplers/QKfo153Controlling.h"

#include "base/QKCommandGuard.h"
#include "comp/QKCommandCodes.h"
#include "edits/QKClockEdit.h"
#include "programs/QKProgramComponents.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKMissionRules.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Start time BCD hh nn at 5, runtime plain hh nn at 7.
constexpr int RuntimePos = 7;
// Positions count from 1, so the runtime's second byte at 8 is the last one a complete reply must
// hold.
constexpr int TimesReplySize = 8;
} // namespace

const QString TQKfo153Controlling::Title = QStringLiteral("TIME PROGRAMMING FOR ZOV");

TQKfo153Controlling::TQKfo153Controlling(TQK153& AComp)
    : TQKfoWaterMission(AComp, dynamic_cast<TQK129*>(AComp.DepthProgram()), Title), QK153(&AComp)
{
    edStartTime = new TQKTimeEdit;
    edStartTime->setObjectName(QStringLiteral("edStartTime"));
    AddEditRow(QStringLiteral("Start Time (time of day):"), edStartTime, QString());
    edDauer = new TQKDurationEdit;
    edDauer->setObjectName(QStringLiteral("edDauer"));
    AddEditRow(QStringLiteral("Runtime (hours | minutes):"), edDauer, QString());
    Edits = {edStartTime, edDauer};
    AddUnitTime([this] { return QK153->ClockComp(); });
    AddSendButton();
    AddActiveRow();
    AddScheduleButtons();
    LeftLayout()->addStretch(1);
    connect(buSendIt, &QPushButton::clicked, this, [this] { buSendItClick(); });
    connect(buProgOnOff, &QPushButton::clicked, this, [this] { buProgOnOffClick(); });
    SwitchActiveInactive();
    PostDeferredStart();
}

void TQKfo153Controlling::Start()
{
    if (!DeviceConnected())
        return;
    TQKCommandGuard Guard(*this);
    // Cleared first: after a failed, short or foreign reply both are 0, while the edits keep their
    // text.
    StartTime = Runtime = 0;
    if (SendCommand(QK153->CommandPayload(cmdGetParameter, QByteArray(1, char(0)))) == 1 &&
        LastReply().size() >= TimesReplySize && GetByte(LastReply(), ReplyArgPos) == 0) {
        // The two times are coded differently: half past eight is 08 30 in hex as start time, but
        // 08 1E as runtime.
        StartTime = BcdHHNNToTime(LastReply(), ReplyValuePos);
        Runtime = BinHHNNToTime(LastReply(), RuntimePos);
        edStartTime->SetAsDateTime(StartTime);
        edDauer->SetAsDateTime(Runtime);
    }
    SwitchActiveInactive();
}

void TQKfo153Controlling::buSendItClick()
{
    if (!Comp || !buSendIt->isEnabled())
        return;
    bool Ok = false;
    {
        // The inner block ends the guard before the change is announced and the success message
        // appears.
        TQKCommandGuard Guard(*this);
        Ok = SendCommand(QKMissionRules::TimeProgramPayload(QK153->CompType, edStartTime->AsDateTime(),
                                                            edDauer->AsDateTime())) == 1;
        if (Ok) {
            StartTime = edStartTime->AsDateTime();
            Runtime = edDauer->AsDateTime();
        }
    }
    Changed = Ok;
    if (Ok) {
        NotifyIfChanged();
        ShowProgrammingSucceeded();
    }
}

void TQKfo153Controlling::MotorPositionChanged()
{
    BuEnabled(true);
}

TMissionSchedule TQKfo153Controlling::Schedule() const
{
    // Taken from the edits, so the report also shows input that has not been sent yet.
    const QString Start = edStartTime->text(), Run = edDauer->text();
    TMissionSchedule S;
    S.CompName = Title;
    S.Rows = {{QStringLiteral("Start Time"), Start}, {QStringLiteral("Runtime"), Run}};
    S.ExportLines = {QString(), QStringLiteral("Start Time \t") + Start, QStringLiteral("Runtime \t") + Run};
    return S;
}

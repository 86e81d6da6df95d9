/*
 * Reads the start and end depth from the sampler, lets the user edit them in dbar or metres and
 * sends the changed ones back. The component holds both pressures in dbar, while the edits hold
 * the unit on display, so Shown and ChangePressure convert between them. A sent depth is stored
 * only as the instrument's reply echoes it, and v_max is then computed from the stored values.
 * Errors and the active state come from what the component last read.
 */
#include "samplers/QKfo129Controlling.h"

#include "base/QKCommandGuard.h"
#include "comp/QKCommandCodes.h"
#include "edits/QKDoubleEdit.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKDepthProgram129.h"
#include "samplers/QKMissionRules.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace QKMissionRules;

namespace {
// The same indices select the pressure in the get and set commands, and Start compares them with
// the index in the reply.
constexpr quint8 StartIndex = 0, EndIndex = 1;
const QString DbarCaption = QStringLiteral("[dbar]");
const QString MetresCaption = QStringLiteral("[m] (limnology)");
// What v_max shows when the sampler reported no sampling time.
const QString NoVMaxText = QStringLiteral("---");
} // namespace

const QString TQKfo129Controlling::Title = QStringLiteral("DEPTH PROGRAMMING FOR ZOV");

TQKfo129Controlling::TQKfo129Controlling(TQK129& AComp)
    : TQKfoWaterMission(AComp, &AComp, Title), QK129(&AComp)
{
    const QString Format = PressureFormatOf(Device().PressureComponent());
    edCal0 = new TQKDoubleEdit;
    edCal0->setObjectName(QStringLiteral("edCal0"));
    edCal0->SetFormat(Format);
    laPhysUnit1 = AddEditRow(QStringLiteral("Start Depth:"), edCal0, DbarCaption);
    laPhysUnit1->setObjectName(QStringLiteral("laPhysUnit1"));
    edCal1 = new TQKDoubleEdit;
    edCal1->setObjectName(QStringLiteral("edCal1"));
    edCal1->SetFormat(Format);
    laPhysUnit2 = AddEditRow(QStringLiteral("End Depth:"), edCal1, DbarCaption);
    laPhysUnit2->setObjectName(QStringLiteral("laPhysUnit2"));
    Edits = {edCal0, edCal1};
    // AddUnitTime uses the name laRaw1 as well, and CalcVMax finds its label by it, so a dialog
    // can have only one of the two lines.
    AddValueLabel(QStringLiteral("laRaw1"), QStringLiteral("v_max [m/s]"))->setText(QStringLiteral("0.00"));
    AddSendButton();
    AddActiveRow();
    AddErrorPanel();
    AddScheduleButtons();
    LeftLayout()->addStretch(1);
    connect(edCal0, &TQKDoubleEdit::OnExit, this, [this] { edCal0Exit(); });
    connect(edCal1, &TQKDoubleEdit::OnExit, this, [this] { edCal1Exit(); });
    connect(buSendIt, &QPushButton::clicked, this, [this] { buSendItClick(); });
    connect(buProgOnOff, &QPushButton::clicked, this, [this] { buProgOnOffClick(); });

    // Stays 0 without a pressure sensor, which makes DepthProgramSendable refuse any programme.
    MaxDepth = PressureFullScaleOf(Device().PressureComponent());
    // Shows the state the component already has, until Start has read the instrument.
    SwitchActiveInactive();
    ShowErrors();
    BuEnabled(true);
    PostDeferredStart();
}

// For display only: what goes back into StartPressure or EndPressure must be dbar.
double TQKfo129Controlling::Shown(float Dbar) const
{
    return MetresFlag ? Dbar * MetresPerDbar : Dbar;
}

void TQKfo129Controlling::Start()
{
    if (!DeviceConnected())
        return;
    {
        TQKCommandGuard Guard(*this);
        QK129->ReadState();
        // Zeroed before the query, so that after a failed read v_max is not computed from an old
        // depth; the edit keeps its text in that case.
        QK129->StartPressure = 0;
        // The reply is used only if it names the index asked for, so an answer about the other
        // depth is not taken for this one.
        if (SendCommand(QK129->CommandPayload(cmdGetParameter, QByteArray(1, char(StartIndex)))) == 1 &&
            GetByte(LastReply(), ReplyArgPos) == StartIndex) {
            QK129->StartPressure = GetSingleBE(LastReply(), ReplyValuePos);
            edCal0->SetAsDouble(Shown(QK129->StartPressure));
        }
        QK129->EndPressure = 0;
        if (SendCommand(QK129->CommandPayload(cmdGetParameter, QByteArray(1, char(EndIndex)))) == 1 &&
            GetByte(LastReply(), ReplyArgPos) == EndIndex) {
            QK129->EndPressure = GetSingleBE(LastReply(), ReplyValuePos);
            edCal1->SetAsDouble(Shown(QK129->EndPressure));
        }
        // Needs both pressures, so it follows the two queries.
        CalcVMax();
        SwitchActiveInactive();
        ShowErrors();
    }
}

void TQKfo129Controlling::buSendItClick()
{
    // The button's state is checked here too, because the method is public in effect to any caller
    // and not bound to a click.
    if (!Comp || !buSendIt->isEnabled())
        return;
    if (!DepthProgramSendable(edCal0->AsDouble(), edCal1->AsDouble(), MaxDepth))
        return;
    bool Failed = false;
    {
        // The inner block ends the guard before the success message appears.
        TQKCommandGuard Guard(*this);
        // Compares in the unit on display and sends a depth only if it differs from the stored
        // one. A failed start does not keep the end from being sent, but it does suppress the
        // success message.
        if (edCal0->AsDouble() != Shown(QK129->StartPressure))
            Failed |= !ChangePStart();
        if (edCal1->AsDouble() != Shown(QK129->EndPressure))
            Failed |= !ChangePEnd();
        CalcVMax();
    }
    if (!Failed)
        ShowProgrammingSucceeded();
}

bool TQKfo129Controlling::ChangePressure(int Index, TQKDoubleEdit& Edit, float& Stored)
{
    if (!DeviceConnected())
        return false;
    // The instrument is always given dbar, whatever the edit shows.
    const double V = MetresFlag ? Edit.AsDouble() / MetresPerDbar : Edit.AsDouble();
    // A reply too short for the echoed value is no success.
    if (SendCommand(PressurePayload(QK129->CompType, Index, float(V))) != 1 ||
        LastReply().size() < ReplyValuePos + 3)
        return false;
    // Takes over the echoed value, so edit and component show what the sampler accepted even if it
    // differs from the entry. On a failure above, both stay as they were.
    Stored = GetSingleBE(LastReply(), ReplyValuePos);
    Edit.SetAsDouble(Shown(Stored));
    return true;
}

bool TQKfo129Controlling::ChangePStart()
{
    return ChangePressure(StartIndex, *edCal0, QK129->StartPressure);
}

bool TQKfo129Controlling::ChangePEnd()
{
    return ChangePressure(EndIndex, *edCal1, QK129->EndPressure);
}

void TQKfo129Controlling::CalcVMax()
{
    // Uses the stored pressures, not the edits, so v_max does not follow an entry that has not
    // been sent.
    const auto Text = VMaxText(QK129->StartPressure, QK129->EndPressure, QK129->SamplingTime());
    QLabel* L = findChild<QLabel*>(QStringLiteral("laRaw1"));
    L->setText(Text.value_or(NoVMaxText));
    L->setToolTip(Text ? QString() : QStringLiteral("The sampler reported no sampling time."));
}

void TQKfo129Controlling::ShowErrors()
{
    // Has to come first: without a successful read the error flags say nothing, and unset flags
    // would be shown as "operation ok".
    if (!QK129->ErrorsKnown) {
        ShowErrorText(QStringLiteral("errors unknown: the sampler's state could not be read"), false, 1);
        return;
    }
    const QStringList E =
        DepthProgramErrors(QK129->VMaxExceeded, QK129->EndPressureMissing, QK129->BatteryDischarged);
    if (E.isEmpty())
        ShowErrorText(QStringLiteral("operation ok"), true, 1);
    else
        ShowErrorText(E.join(QStringLiteral("\r\n")), false, int(E.size()));
}

void TQKfo129Controlling::ChangeUnit(bool Metres)
{
    // Switch_m_dbar multiplies the present values, so a second call for the same unit would
    // convert them twice.
    if (Metres == MetresFlag)
        return;
    MetresFlag = Metres;
    Switch_m_dbar();
}

void TQKfo129Controlling::Switch_m_dbar()
{
    const QString& Caption = MetresFlag ? MetresCaption : DbarCaption;
    laPhysUnit1->setText(Caption);
    laPhysUnit2->setText(Caption);
    const double F = MetresFlag ? MetresPerDbar : 1.0 / MetresPerDbar;
    // A change of unit sends nothing, so an unsent entry has to stay red.
    for (TQKDoubleEdit* E : {edCal0, edCal1})
        SetKeepingColor(*E, E->AsDouble() * F);
}

void TQKfo129Controlling::ClampEdits()
{
    // Both edits are taken together, so leaving one can change the other. With a start of 80 and
    // an end of 50, both within the limit, the end becomes 80. Only an edit whose value changes is
    // written.
    double Start = edCal0->AsDouble(), End = edCal1->AsDouble();
    ClampDepths(Start, End, MaxDepth);
    if (Start != edCal0->AsDouble())
        SetKeepingColor(*edCal0, Start);
    if (End != edCal1->AsDouble())
        SetKeepingColor(*edCal1, End);
}

void TQKfo129Controlling::edCal0Exit()
{
    ClampEdits();
}

void TQKfo129Controlling::edCal1Exit()
{
    ClampEdits();
}

TMissionSchedule TQKfo129Controlling::Schedule() const
{
    // Taken from the edits, so print and export show the depths as entered, including those not
    // yet sent, and the unit label supplies the matching unit.
    const QString Start = edCal0->text(), End = edCal1->text();
    TMissionSchedule S;
    S.Head1 = QStringLiteral("No.");
    S.Head2 = laPhysUnit1->text();
    S.CompName = Title;
    S.Rows = {{QStringLiteral("Start Depth"), Start}, {QStringLiteral("End Depth"), End}};
    S.ExportLines = {QStringLiteral("No.\t") + laPhysUnit1->text(), QStringLiteral("Start depth\t") + Start,
                     QStringLiteral("End depth\t") + End};
    return S;
}

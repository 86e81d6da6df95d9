/*
 * Runs one dialog for two programs that each have a single pressure. The variant supplies the
 * texts, and FValue refers to the component's own field, so an accepted pressure is written
 * straight into the component. Input is bounded on leaving the edit and again before sending, then
 * the reply's value replaces both FValue and the edit's content. Since variant and value are held
 * by reference, both must outlive the dialog.
 */
#include "samplers/QKfoTovrPressureProgram.h"

#include "base/QKCommandGuard.h"
#include "edits/QKDoubleEdit.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKMissionRules.h"
#include "samplers/QKTovrPrograms.h"

#include <QPushButton>

namespace {
const QString DbarCaption = QStringLiteral("[dbar]");
} // namespace

const TTovrPressureVariant TQKfoTovrPressureProgram::Depth159 = {
    "DEPTH PROGRAMMING FOR TOVR", "Pressure  Injection:", "Pressure  Injection"};
const TTovrPressureVariant TQKfoTovrPressureProgram::Motion161 = {"MOTION DEPENDENT PROGRAMMING FOR TOVR",
                                                                  "Pressure Interval:", "Pressure Interval"};

TQKfoTovrPressureProgram::TQKfoTovrPressureProgram(TQKTovrProgram& AComp, const TTovrPressureVariant& Variant,
                                                   float& Value)
    : TQKfoTovrProgram(AComp, QString::fromLatin1(Variant.Title)), FVariant(Variant), FValue(Value)
{
    MaxPressure = PressureFullScaleOf(Device().PressureComponent());
    edCal0 = new TQKDoubleEdit;
    edCal0->setObjectName(QStringLiteral("edCal0"));
    edCal0->SetFormat(QStringLiteral("0.0"));
    edCal0->SetAsDouble(FValue);
    AddEditRow(QString::fromLatin1(Variant.EditCaption), edCal0, DbarCaption);
    Edits = {edCal0};
    AddSamplerControls();
    connect(edCal0, &TQKDoubleEdit::OnExit, this, [this] { edCal0Exit(); });
    connect(buSendIt, &QPushButton::clicked, this, [this] { buSendItClick(); });
    ShowInitialState();
}

void TQKfoTovrPressureProgram::edCal0Exit()
{
    const double V = edCal0->AsDouble();
    const double Bounded = QKMissionRules::BoundedProgramPressure(V, MaxPressure);
    // Written back only if bounding changed the value, so acceptable input stays as typed.
    if (Bounded != V)
        SetKeepingColor(*edCal0, Bounded);
}

void TQKfoTovrPressureProgram::buSendItClick()
{
    if (!Comp || !buSendIt->isEnabled())
        return;
    // Sent from the keyboard the edit may not have been left yet.
    edCal0Exit();
    // An unchanged pressure ends here, with neither a command nor a success message.
    if (edCal0->AsDouble() == double(FValue))
        return;
    bool Ok = false;
    {
        TQKCommandGuard Guard(*this);
        Ok = ChangePressure();
    }
    if (Ok)
        ShowProgrammingSucceeded();
}

// The index is always 0 as there is one pressure; CompType tells the programs apart. A failed
// command or a reply too short for the four-byte value leaves FValue and the edit alone.
bool TQKfoTovrPressureProgram::ChangePressure()
{
    if (!DeviceConnected())
        return false;
    if (SendCommand(QKMissionRules::PressurePayload(Program->CompType, 0, float(edCal0->AsDouble()))) != 1 ||
        LastReply().size() < ReplyValuePos + 3)
        return false;
    FValue = GetSingleBE(LastReply(), ReplyValuePos);
    edCal0->SetAsDouble(FValue);
    return true;
}

TMissionSchedule TQKfoTovrPressureProgram::Schedule() const
{
    const QString Row = QString::fromLatin1(FVariant.RowCaption);
    TMissionSchedule S;
    S.Head1 = QStringLiteral("No.");
    S.Head2 = DbarCaption;
    S.CompName = HelpTitle();
    S.Rows = {{Row, edCal0->text()}};
    S.ExportLines = {QStringLiteral("No.\t") + DbarCaption, Row + QLatin1Char('\t') + edCal0->text()};
    return S;
}

TQKfo159Controlling::TQKfo159Controlling(TQK159& AComp)
    : TQKfoTovrPressureProgram(AComp, Depth159, AComp.InjectionPressure)
{
}

// Differs from 159 only in its texts and in the field bound to FValue, here the pressure interval.
TQKfo161Controlling::TQKfo161Controlling(TQK161& AComp)
    : TQKfoTovrPressureProgram(AComp, Motion161, AComp.PressureInterval)
{
}

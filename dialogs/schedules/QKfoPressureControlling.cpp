/*
 * Lets the operator edit, send, load and save a pressure schedule whose values live in the rules
 * object. Parameters share one numbering: 0 is the unlock pressure, 1 to RowCount are the rows,
 * and the pressure step follows where the variant has one. Edits are copied into the rules before
 * a send, a save or a switch of the unlocking mechanism, and the rules' values are shown again
 * after a send or a load. The variant decides which extra controls exist, so their pointers can be
 * null.
 */
#include "schedules/QKfoPressureControlling.h"

#include "base/QKCommandGuard.h"
#include "edits/QKDoubleEdit.h"
#include "interfaces/QKScheduleHostIntf.h"
#include "programs/QKPressureProgram166.h"
#include "programs/QKProgramComponents.h"
#include "schedules/QKfoSchedules.h"

#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// A type outside the family gets a variant with every option off; being static, it outlives the
// call.
const TPressureVariant& VariantOf(const TQKDevComp& C)
{
    static const TPressureVariant Fallback{0, false, false, false, false, false, false};
    const TPressureVariant* V = PressureVariant(C.CompType);
    return V ? *V : Fallback;
}

// Without a pressure channel the component's format falls back to "0.00".
QString FormatOf(const TQKDevComp& C)
{
    if (const auto* P = dynamic_cast<const TQKPressureScheduleProgram*>(&C))
        return P->GetPressureFormat();
    if (const auto* P = dynamic_cast<const TQKPressureProgram*>(&C))
        return P->GetPressureFormat();
    return QStringLiteral("0.00");
}

// Zero tells the rules that the component offers neither pressure interface.
double FullScaleOf(const TQKDevComp& C)
{
    if (const auto* P = dynamic_cast<const TQKPressureScheduleProgram*>(&C))
        return P->GetPressureFullScale();
    if (const auto* P = dynamic_cast<const TQKPressureProgram*>(&C))
        return P->GetPressureFullScale();
    return 0;
}

// This works from the component alone, because its result goes to the base constructor, before
// FRules exists.
QString HelpTitleOf(const TQKDevComp& C)
{
    return VariantOf(C).PressureStep
               ? QStringLiteral("PRESSURE PROGRAMMING WITH SECONDARY UNLOCKING MECHANISM")
               : QStringLiteral("PRESSURE PROGRAMMING");
}

// New edits start disabled; SetBuEnabled opens them once programming is allowed.
TQKDoubleEdit* NewEdit(QWidget* Parent, const QString& Name, const QString& Format)
{
    auto* E = new TQKDoubleEdit(Parent);
    E->setObjectName(Name);
    E->SetFormat(Format);
    E->setEnabled(false);
    return E;
}
} // namespace

TQKfoPressureControlling::TQKfoPressureControlling(TQKDevComp& Comp)
    : TQKScheduleForm(Comp, HelpTitleOf(Comp)),
      FRules(Comp, VariantOf(Comp), TripRowsOf(Comp), FormatOf(Comp), FullScaleOf(Comp))
{
    ConnectMessages(FRules);
    auto* Unlock = new QGridLayout;
    Unlock->addWidget(new QLabel(QStringLiteral("Unlock Pressure:"), this), 0, 0);
    edCal0 = NewEdit(this, QStringLiteral("edCal0"), FRules.Format);
    edCal0->setText(QStringLiteral("0"));
    Unlock->addWidget(edCal0, 0, 1);
    Unlock->addWidget(new QLabel(QStringLiteral("dbar"), this), 0, 2);
    LeftLayout()->addLayout(Unlock);
    QGridLayout* Grid = AddRowGrid(
        {{0, QStringLiteral("No.")}, {1, QStringLiteral("Pressure")}, {2, QStringLiteral("State")}});
    QWidget* Rows = Grid->parentWidget();
    // K counts from 1 because parameter 0 is the unlock pressure, so row K is found at Edits[K -
    // 1] and States[K - 1].
    for (int K = 1; K <= FRules.RowCount; ++K) {
        Grid->addWidget(new QLabel(FRules.Caption(K), Rows), K, 0);
        auto* E = NewEdit(Rows, QStringLiteral("ed%1").arg(K), FRules.Format);
        E->setText(QStringLiteral("0"));
        Grid->addWidget(E, K, 1);
        Edits.push_back(E);
        States.push_back(AddStateLabel(*Grid, K, 2, QStringLiteral("la2_%1").arg(K)));
    }

    // Both variants share the state label and the button. In a dialog with neither, both pointers
    // stay null, which SetBuEnabled and ShowActive check.
    if (FRules.Variant.PressureStep || FRules.Variant.ProgramSwitch) {
        auto* Mech = new QGridLayout;
        // With a pressure step the heading takes row 0, the step row 1 and the button row 2;
        // without it the button is in row 0.
        int Row = 0;
        if (FRules.Variant.PressureStep) {
            Mech->addWidget(new QLabel(QStringLiteral("Secondary Unlocking Mechanism"), this), Row++, 0, 1,
                            3);
            Mech->addWidget(new QLabel(QStringLiteral("Pressure Step:"), this), Row, 0);
            edPressureStep = NewEdit(this, QStringLiteral("edPressureStep"), FRules.Format);
            edPressureStep->setText(QStringLiteral("0"));
            connect(edPressureStep, &TQKDoubleEdit::OnExit, this, [this] { edPressureStepExit(); });
            Mech->addWidget(edPressureStep, Row, 1);
            Mech->addWidget(new QLabel(QStringLiteral("dbar"), this), Row++, 2);
        }
        laActiveInactive = new QLabel(QStringLiteral("ACTIVE"), this);
        laActiveInactive->setObjectName(QStringLiteral("laActiveInactive"));
        Mech->addWidget(laActiveInactive, Row, 0);
        buProgOnOff = new QPushButton(QStringLiteral("Activate"), this);
        buProgOnOff->setObjectName(QStringLiteral("buProgOnOff"));
        buProgOnOff->setEnabled(false);
        connect(buProgOnOff, &QPushButton::clicked, this, [this] { buProgOnOffClick(); });
        Mech->addWidget(buProgOnOff, Row, 1, 1, 2);
        LeftLayout()->addLayout(Mech);
    }
    AddScheduleButtons([this] { buSendItClick(); });
    buLoadSchedule = new QPushButton(QStringLiteral("Load Schedule"), this);
    buSaveSchedule = new QPushButton(QStringLiteral("Save Schedule"), this);
    connect(buLoadSchedule, &QPushButton::clicked, this, [this] { buLoadScheduleClick(); });
    connect(buSaveSchedule, &QPushButton::clicked, this, [this] { buSaveScheduleClick(); });
    LeftLayout()->addWidget(buLoadSchedule);
    LeftLayout()->addWidget(buSaveSchedule);

    // Typed values are the operator's: they fill a row the instrument did not answer.
    for (int I = 0; I < FRules.ParameterCount(); ++I) {
        TQKDoubleEdit* E = EditOf(I);
        // Qt emits textEdited for the user's input but not for setText, so values shown by the
        // program do not pass as typed ones.
        connect(E, &QLineEdit::textEdited, this, [this, E, I] {
            if (E->TextIsNumber())
                FRules.SetTypedValue(I, E->AsDouble());
        });
    }
}

// With 8 rows, parameter 8 is Edits[7] and parameter 9 the pressure step. The step edit is null in
// variants without one, so callers stay below ParameterCount().
TQKDoubleEdit* TQKfoPressureControlling::EditOf(int Parameter) const
{
    if (Parameter == 0)
        return edCal0;
    if (Parameter <= FRules.RowCount)
        return Edits[Parameter - 1];
    return edPressureStep;
}

void TQKfoPressureControlling::Start()
{
    {
        // The inner block ends the guard's life before the focus is set below.
        TQKCommandGuard Sequence(*this);
        ChangeButtons();
        if (FRules.Connected()) {
            FRules.QueryAllPositions();
            ShowValues();
            if (FRules.Variant.PressureStep && FRules.UnlockingKnown)
                ShowActive(FRules.UnlockingActive);
        }
    }
    // Qt gives no focus to a disabled widget, so this is skipped while programming is not allowed.
    if (edCal0->isEnabled()) {
        edCal0->setFocus();
        edCal0->selectAll();
    }
}

void TQKfoPressureControlling::ShowValues(bool Red)
{
    for (int I = 0; I < FRules.ParameterCount(); ++I) {
        TQKDoubleEdit* E = EditOf(I);
        // An unknown value is shown blank rather than as 0, which would look like a real pressure.
        if (!FRules.Known(I))
            E->setText(QString());
        else if (Red)
            E->SetAsDoubleRed(FRules.Value(I));
        else
            E->SetAsDouble(FRules.Value(I));
    }
    // What was read or sent decides the rows' states, not only a new trip position.
    SetActiveDoneWaiting();
}

void TQKfoPressureControlling::TakeEdits()
{
    for (int I = 0; I < FRules.ParameterCount(); ++I) {
        TQKDoubleEdit* E = EditOf(I);
        // Text that is not a number leaves the rules' earlier value in place, and a parameter
        // still unknown is not filled from here.
        if (FRules.Known(I) && E->TextIsNumber())
            FRules.SetValue(I, E->AsDouble());
    }
}

void TQKfoPressureControlling::EnableCommandControls(bool Enable)
{
    // ChangeButtons has no enable state of its own and repeats this one.
    LastEnabled = Enable;
    SetBuEnabled(MayProgram(Enable));
    if (FRules.TripPosition() != ShownPosition)
        SetActiveDoneWaiting();
}

void TQKfoPressureControlling::SetBuEnabled(bool E)
{
    buSendIt->setEnabled(E);
    // Unread rows are opened too, since typing into one is how the operator supplies its value.
    for (int I = 0; I < FRules.ParameterCount(); ++I)
        EditOf(I)->setEnabled(E);
    if (buProgOnOff)
        buProgOnOff->setEnabled(E);
    // In the other variants the button is left alone, so a schedule can be loaded while the edits
    // are locked.
    if (FRules.Variant.LoadFollowsEnable)
        buLoadSchedule->setEnabled(E);
}

void TQKfoPressureControlling::SetActiveDoneWaiting()
{
    ShownPosition = FRules.TripPosition();
    for (int K = 1; K <= FRules.RowCount; ++K)
        States[K - 1]->setText(FRules.Known(K) ? FRules.State(K) : NotReadText);
}

void TQKfoPressureControlling::ShowActive(bool Active)
{
    if (!laActiveInactive)
        return;
    laActiveInactive->setText(Active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"));
    SetTextColor(*laActiveInactive, Active ? Qt::red : Qt::black);
    buProgOnOff->setText(Active ? QStringLiteral("Deactivate") : QStringLiteral("Activate"));
}

void TQKfoPressureControlling::ChangeButtons()
{
    // Start calls this for every type; without a program switch it has no effect.
    if (!FRules.Variant.ProgramSwitch)
        return;
    if (const auto* P = dynamic_cast<const TQKProgramTarget*>(&FComp))
        ShowActive(P->ProgramActive());
    EnableCommandControls(LastEnabled);
}

void TQKfoPressureControlling::buSendItClick()
{
    // The rules send their own values, so the edits must be taken over first.
    TakeEdits();
    TQKCommandGuard Sequence(*this);
    FRules.SendChecked();
    ShowValues();
}

void TQKfoPressureControlling::edPressureStepExit()
{
    if (!edPressureStep)
        return;
    FRules.SetValue(FRules.StepIndex(), edPressureStep->AsDouble());
    // The clamped step is shown in red, so the operator sees that it is not the number typed.
    if (FRules.ClampStep())
        edPressureStep->SetAsDoubleRed(FRules.Value(FRules.StepIndex()));
}

void TQKfoPressureControlling::buProgOnOffClick()
{
    // Here the button switches the component's program and sends no schedule values; the label is
    // updated through ChangeButtons.
    if (FRules.Variant.ProgramSwitch) {
        if (auto* P = dynamic_cast<TQKProgramTarget*>(&FComp))
            P->ToggleProgram();
        return;
    }
    TakeEdits();
    TQKCommandGuard Sequence(*this);
    // The step is kept for comparison because toggling can change it. If 50 was typed and the
    // rules hold 40 afterwards, 40 appears in red; if they still hold 50, it appears in the normal
    // colour.
    const double Typed = FRules.Value(FRules.StepIndex());
    FRules.ToggleUnlocking();
    if (FRules.Value(FRules.StepIndex()) != Typed)
        edPressureStep->SetAsDoubleRed(FRules.Value(FRules.StepIndex()));
    else
        edPressureStep->SetAsDouble(Typed);
    // While the state is unknown, the label keeps its last text.
    if (FRules.UnlockingKnown)
        ShowActive(FRules.UnlockingActive);
}

QString TQKfoPressureControlling::ScheduleFile() const
{
    // Without a host, the folder and device name are passed as empty strings.
    const TQKScheduleHostIntf* H = FRules.Host();
    return ScheduleFileName(H ? H->LogFolder() : QString(), H ? H->DeviceName() : QString(),
                            FComp.Device.IdentNo(),
                            FRules.Variant.PressureStep ? StepScheduleSuffix : ScheduleSuffix);
}

bool TQKfoPressureControlling::RunSchedules(bool Save)
{
    if (Save) {
        TakeEdits();
        // A refused save returns before a window is created.
        if (!FRules.MaySaveSchedule())
            return false;
    }
    auto* W = new TfoSchedules(this);
    // The window must survive its own closing, because its Values are read after Execute returns;
    // deleteLater disposes of it afterwards.
    W->setAttribute(Qt::WA_DeleteOnClose, false);
    W->FileName = ScheduleFile();
    W->SetValueCount(FRules.FileValueCount());
    W->SetSaveMode(Save);
    if (Save)
        W->Values = FRules.FileValues();
    // The hook sees the window fully set up, with the values to save already in it.
    if (OnScheduleWindow)
        OnScheduleWindow(*W);
    const QPoint At = QCursor::pos();
    const bool Ok = W->Execute(At.x(), At.y());
    if (Ok && !Save) {
        FRules.SetFileValues(W->Values);
        // Loaded values are red until the next plain ShowValues, for example after a send. A
        // cancelled load changes nothing.
        ShowValues(true);
    }
    W->deleteLater();
    return Ok;
}

void TQKfoPressureControlling::buLoadScheduleClick()
{
    RunSchedules(false);
}

void TQKfoPressureControlling::buSaveScheduleClick()
{
    RunSchedules(true);
}

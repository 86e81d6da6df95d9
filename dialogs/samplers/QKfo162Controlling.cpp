/*
 * Shows and changes the sampler's coefficients and its mode byte. The edits are sent in two groups
 * by their buttons, while the radio buttons and check boxes send at once. In each case the value
 * from the instrument's reply is stored in the component and then shown. ModeByte and FlushMode
 * describe the mode on display, QK162->SamplerMode the accepted one, and ShowMode brings the
 * controls into line. Sending needs both ControlsEnabled, kept by EnableCommandControls, and a
 * LastStatus without blocking flags, kept by StatusChanged.
 */
#include "samplers/QKfo162Controlling.h"

#include "base/QKCommandGuard.h"
#include "base/QKExpertKeySequence.h"
#include "comp/QKCommandCodes.h"
#include "edits/QKTovrEdit.h"
#include "manual/QKfo157Controlling.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKMissionRules.h"
#include "samplers/QKSamplerSettings162.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <limits>

using namespace QKMissionRules;

namespace {
// An action, the programme, the flushing cycle or the cylinder's pressure
// keeps the settings from being sent.
constexpr quint8 SendBlockers = sfTripMotor | sfSamplerActive | sfFlushing | sfCylinderAlarm;
// One index serves as the place in edCal, the place in Coefficients and the argument byte of the
// set command, so the three must stay in step.
constexpr int SingleVolumeSetting = 1, SamplerVolumeSetting = 3, RatioSetting = 9, ResidualSetting = 10;
const QString ShowCaption = QStringLiteral("Show Hardware Settings");
const QString HideCaption = QStringLiteral("Hide Hardware Settings");
constexpr int CaptionWidth = 170;
// A single takes four bytes. Positions count from 1, so with the value at 5 its last byte is at 8
// and the reply needs at least 8 bytes.
constexpr int ReplySingleSize = ReplyValuePos + 3;

// The panel becomes the child's parent, so hiding the panel hides the child and deleting it
// deletes the child.
QWidget* Panel(const QString& Name, QWidget* Parent, QWidget* Child)
{
    auto* P = new QWidget(Parent);
    P->setObjectName(Name);
    auto* L = new QVBoxLayout(P);
    L->setContentsMargins(0, 0, 0, 0);
    Child->setParent(P);
    L->addWidget(Child);
    return P;
}
} // namespace

TQKfo162Controlling::TQKfo162Controlling(TQK162& AComp) : TQKfoControlling(AComp, false), QK162(&AComp)
{
    SetHelpText(QStringLiteral("SAMPLER SETTINGS (TOVR)"));
    rbNoFlushingCycle = new QRadioButton(QStringLiteral("No Flushing Cycle"), paLeft);
    rbFlushingCyclewithSingleVolume =
        new QRadioButton(QStringLiteral("Flushing Cycle with Single Volume"), paLeft);
    rbFlushingCyclewithDoubleVolume =
        new QRadioButton(QStringLiteral("Flushing Cycle with Double Volume"), paLeft);
    // The order is the flushing mode itself: 0 none, 1 single volume, 2 double volume, the numbers
    // ShowMode compares with.
    const std::array<QRadioButton*, 3> Radios{rbNoFlushingCycle, rbFlushingCyclewithSingleVolume,
                                              rbFlushingCyclewithDoubleVolume};
    for (int Mode = 0; Mode < 3; ++Mode) {
        LeftLayout()->addWidget(Radios[size_t(Mode)]);
        connect(Radios[size_t(Mode)], &QRadioButton::clicked, this, [this, Mode] { rbFlushingClick(Mode); });
    }
    rbNoFlushingCycle->setObjectName(QStringLiteral("rbNoFlushingCycle"));
    rbFlushingCyclewithSingleVolume->setObjectName(QStringLiteral("rbFlushingCyclewithSingleVolume"));
    rbFlushingCyclewithDoubleVolume->setObjectName(QStringLiteral("rbFlushingCyclewithDoubleVolume"));
    cbEarlyFlushingCycle = new QCheckBox(QStringLiteral("Early Flushing Cycle"));
    cbEarlyFlushingCycle->setObjectName(QStringLiteral("cbEarlyFlushingCycle"));
    Panel1 = Panel(QStringLiteral("Panel1"), paLeft, cbEarlyFlushingCycle);
    LeftLayout()->addWidget(Panel1);
    cbAnoxicEnv = new QCheckBox(QStringLiteral("Anoxic Environment"));
    cbAnoxicEnv->setObjectName(QStringLiteral("cbAnoxicEnv"));
    Panel9 = Panel(QStringLiteral("Panel9"), paLeft, cbAnoxicEnv);
    LeftLayout()->addWidget(Panel9);
    // Qt emits clicked for the user's action but not for setChecked, so refreshing the controls
    // sends no command.
    connect(cbEarlyFlushingCycle, &QCheckBox::clicked, this, [this] { cbEarlyFlushingCycleClick(); });
    connect(cbAnoxicEnv, &QCheckBox::clicked, this, [this] { cbAnoxicEnvClick(); });

    auto* Sampling = new QGridLayout;
    Sampling->setVerticalSpacing(2);
    AddSettingRow(*Sampling, RatioSetting, paLeft);
    AddSettingRow(*Sampling, 11, paLeft);
    // The fluid needed reads as the settings above it do: caption, then value.
    const int FluidRow = Sampling->rowCount();
    auto* FluidCaption = new QLabel(QStringLiteral("Injection Fluid Needed:"), paLeft);
    FluidCaption->setObjectName(QStringLiteral("Label36Caption"));
    Label36 = NewValueLabel(QStringLiteral("Label36"));
    Sampling->addWidget(FluidCaption, FluidRow, 0);
    Sampling->addWidget(Label36, FluidRow, 1, 1, 2, Qt::AlignLeft);
    LeftLayout()->addLayout(Sampling);
    buSendItSP = AddButton(QStringLiteral("buSendItSP"), QStringLiteral("Send to Instrument"));
    buShowHideHWSettings = AddButton(QStringLiteral("buShowHideHWSettings"), ShowCaption);

    paHardware = new QWidget(paLeft);
    paHardware->setObjectName(QStringLiteral("paHardware"));
    auto* HwLayout = new QVBoxLayout(paHardware);
    HwLayout->setContentsMargins(0, 0, 0, 0);
    auto* Hardware = new QGridLayout;
    Hardware->setVerticalSpacing(2);
    // Each index below EditCount needs its edit before the loops further down use it: 9 and 11
    // were added above, the others must be marked Hardware in the settings table. An index left
    // out would remain a null pointer in edCal.
    for (int I = 0; I < EditCount; ++I)
        if (SamplerSetting(I).Hardware)
            AddSettingRow(*Hardware, I, paHardware);
    HwLayout->addLayout(Hardware);
    buSendItHW = new QPushButton(QStringLiteral("Send to Instrument"), paHardware);
    buSendItHW->setObjectName(QStringLiteral("buSendItHW"));
    HwLayout->addWidget(buSendItHW);
    LeftLayout()->addWidget(paHardware);
    paHardware->hide();
    LeftLayout()->addStretch(1);

    connect(buSendItSP, &QPushButton::clicked, this, [this] { buSendItSPClick(); });
    connect(buSendItHW, &QPushButton::clicked, this, [this] { buSendItHWClick(); });
    connect(buShowHideHWSettings, &QPushButton::clicked, this, [this] { buShowHideHWSettingsClick(); });
    connect(edCal[RatioSetting], &TQKDoubleEdit::OnChange, this, [this] { edCal9Change(); });

    // Without a pressure sensor no limit is known: 0 would become the pressure sent.
    const double FullScale = AComp.GetPressureFullScale();
    // A setting without a maximum gets the largest float, not the largest double, because the
    // value is later cast to float for sending.
    for (int I = 0; I < EditCount; ++I)
        edCal[size_t(I)]->SetMax(SettingMaximum(I, FullScale).value_or(std::numeric_limits<float>::max()));
    RefreshCals();
    const quint8 Flags = StatusFlagsOf(Device());
    // The inverted flags make every bit look changed, so the StatusChanged call below cannot skip
    // its work as a repeat. With Flags 0, LastStatus becomes 0xFF and the blocking bits differ.
    // That call also needs ControlsEnabled, which is why BuEnabled comes first.
    LastStatus = quint8(~Flags);
    BuEnabled(true);
    StatusChanged(Flags);
    ExpertKeys =
        new TQKExpertKeySequence(this, TQKfo157Controlling::ExpertKey1, TQKfo157Controlling::ExpertKey2);
    // AddSettingRow created the expert edits disabled. Nothing in this class disables them again,
    // so they stay open until the dialog is gone.
    ExpertKeys->OnExpertMode = [this] {
        for (int I = 0; I < EditCount; ++I)
            if (SamplerSetting(I).Expert)
                edCal[size_t(I)]->setEnabled(true);
    };
}

void TQKfo162Controlling::AddSettingRow(QGridLayout& Grid, int Index, QWidget* Parent)
{
    const TSamplerSetting& S = SamplerSetting(Index);
    // Read once for all three cells: adding the caption raises rowCount, and asking again would
    // put the edit one row lower.
    const int Row = Grid.rowCount();
    auto* Cap = new QLabel(QString::fromLatin1(S.Label), Parent);
    Cap->setFixedWidth(CaptionWidth);
    Cap->setWordWrap(true);
    auto* E = new TQKTovrEdit(Parent);
    E->setObjectName(QStringLiteral("edCal%1").arg(Index));
    E->SetMin(0);
    E->SetFormat(QString::fromLatin1(S.Format));
    E->setEnabled(!S.Expert);
    edCal[size_t(Index)] = E;
    Grid.addWidget(Cap, Row, 0);
    Grid.addWidget(E, Row, 1);
    Grid.addWidget(new QLabel(QString::fromLatin1(S.Unit), Parent), Row, 2);
}

// Overwrites all edits with the component's coefficients, so input not yet sent is lost. The
// anoxic setting has index 12, one past the last edit, and is therefore handled apart through its
// check box, where any nonzero value counts as ticked.
void TQKfo162Controlling::RefreshCals()
{
    for (int I = 0; I < EditCount; ++I)
        edCal[size_t(I)]->SetAsDouble(QK162->Coefficients[size_t(I)]);
    AnoxicFlag = QK162->Coefficients[AnoxicSetting] != 0;
    {
        const QSignalBlocker B(cbAnoxicEnv);
        cbAnoxicEnv->setChecked(AnoxicFlag);
    }
    ModeByte = QK162->SamplerMode;
    ShowMode();
}

// Derives FlushMode from ModeByte first, since the panels and the fluid text read it. Exclusivity
// is lifted meanwhile because Qt does not let the checked button of an exclusive group be
// unchecked on its own.
void TQKfo162Controlling::ShowMode()
{
    FlushMode = FlushModeOf(ModeByte);
    {
        const QSignalBlocker B0(rbNoFlushingCycle), B1(rbFlushingCyclewithSingleVolume),
            B2(rbFlushingCyclewithDoubleVolume), B3(cbEarlyFlushingCycle);
        // None is checked when the mode names no flushing cycle at all.
        for (QRadioButton* R :
             {rbNoFlushingCycle, rbFlushingCyclewithSingleVolume, rbFlushingCyclewithDoubleVolume})
            R->setAutoExclusive(false);
        // Mode 0 alone does not prove that no flushing was chosen: with FlushMode 0, a ModeByte of
        // 0x20 checks this button and 0x00 leaves all three clear.
        rbNoFlushingCycle->setChecked(FlushMode == 0 && (ModeByte & 0x20));
        rbFlushingCyclewithSingleVolume->setChecked(FlushMode == 1);
        rbFlushingCyclewithDoubleVolume->setChecked(FlushMode == 2);
        for (QRadioButton* R :
             {rbNoFlushingCycle, rbFlushingCyclewithSingleVolume, rbFlushingCyclewithDoubleVolume})
            R->setAutoExclusive(true);
        cbEarlyFlushingCycle->setChecked(ModeByte & 0x02);
    }
    ShowFlushingPanels();
    edCal9Change();
}

// Reads FlushMode, so callers must update that first.
void TQKfo162Controlling::ShowFlushingPanels()
{
    Panel1->setVisible(FlushMode != 0);
    Panel9->setVisible(FlushMode != 0);
}

// ControlsEnabled records the permission apart from the status flags. If a command ends while
// sfFlushing is set, ControlsEnabled is true but the controls stay disabled, and StatusChanged
// enables them once the flag clears.
void TQKfo162Controlling::EnableCommandControls(bool Enable)
{
    ControlsEnabled = Enable && DeviceConnected();
    // After a command the flags as they are now still decide.
    SetControls(ControlsEnabled && (LastStatus & SendBlockers) == 0);
}

// The edits and the show/hide button are left out, so values can still be typed and the hardware
// panel opened while sending is barred.
void TQKfo162Controlling::SetControls(bool Enable)
{
    for (QWidget* W : std::initializer_list<QWidget*>{
             buSendItHW, buSendItSP, rbNoFlushingCycle, rbFlushingCyclewithSingleVolume,
             rbFlushingCyclewithDoubleVolume, cbEarlyFlushingCycle, cbAnoxicEnv})
        W->setEnabled(Enable);
}

// Acts only when a blocking bit has changed, so other flags do not touch the controls. LastStatus
// is stored even while ControlsEnabled is false, because EnableCommandControls decides by it
// later.
void TQKfo162Controlling::StatusChanged(quint8 Status)
{
    if ((Status & SendBlockers) != (LastStatus & SendBlockers) && ControlsEnabled)
        SetControls((Status & SendBlockers) == 0);
    LastStatus = Status;
}

void TQKfo162Controlling::buShowHideHWSettingsClick()
{
    paHardware->setVisible(paHardware->isHidden());
    buShowHideHWSettings->setText(paHardware->isHidden() ? ShowCaption : HideCaption);
}

// A setting that fails does not stop the ones after it. Changed is cleared first and set by each
// success in ChangeKK, so listeners are told once after the batch, and only if at least one value
// was accepted.
void TQKfo162Controlling::SendChangedSettings(std::initializer_list<int> Indices)
{
    if (!Comp || !ControlsEnabled)
        return;
    Changed = false;
    {
        TQKCommandGuard Guard(*this);
        for (int I : Indices) {
            TQKTovrEdit& E = *edCal[size_t(I)];
            // The cast matters: a typed 0.1 as double differs from a stored 0.1f, which widens to
            // about 0.1000000015, and would count as changed on each click.
            if (float(E.AsDouble()) != QK162->Coefficients[size_t(I)])
                ChangeKK(I, E);
        }
    }
    NotifyIfChanged();
}

// The settings of the hardware panel. Together with 9 and 11 of buSendItSPClick they cover all
// twelve edits, so a setting moved to the other panel must move between these lists too.
void TQKfo162Controlling::buSendItHWClick()
{
    SendChangedSettings({0, 1, 2, 3, 4, 5, 6, 7, 8, 10});
}

void TQKfo162Controlling::buSendItSPClick()
{
    SendChangedSettings({9, 11});
}

// The arguments are the index byte and a big-endian single: setting 9 with value 1.0 gives 09 3F
// 80 00 00. On failure or a short reply the coefficient and the edit stay as they were. Otherwise
// both take the value in the reply, which may differ from the one sent.
bool TQKfo162Controlling::ChangeKK(int Index, TQKTovrEdit& Edit)
{
    const QByteArray Args = QByteArray(1, char(Index)) + SingleToBE(float(Edit.AsDouble()));
    if (SendCommand(QK162->CommandPayload(cmdSetSamplerSetting, Args)) != 1 ||
        LastReply().size() < ReplySingleSize)
        return false;
    Changed = true;
    QK162->Coefficients[size_t(Index)] = GetSingleBE(LastReply(), ReplyValuePos);
    Edit.SetAsDouble(QK162->Coefficients[size_t(Index)]);
    return true;
}

void TQKfo162Controlling::cbAnoxicEnvClick()
{
    if (!Comp || cbAnoxicEnv->isChecked() == AnoxicFlag)
        return;
    Changed = false;
    if (DeviceConnected()) {
        TQKCommandGuard Guard(*this);
        // Sent like the other settings, as 1.0 or 0.0 under index 12, but not through ChangeKK,
        // which needs an edit to write the answer to.
        const QByteArray Args =
            QByteArray(1, char(AnoxicSetting)) + SingleToBE(cbAnoxicEnv->isChecked() ? 1.0f : 0.0f);
        if (SendCommand(QK162->CommandPayload(cmdSetSamplerSetting, Args)) == 1 &&
            LastReply().size() >= ReplySingleSize) {
            QK162->Coefficients[AnoxicSetting] = GetSingleBE(LastReply(), ReplyValuePos);
            Changed = true;
        }
    }
    // The box shows what the instrument holds, also after a failed command.
    AnoxicFlag = QK162->Coefficients[AnoxicSetting] != 0;
    {
        const QSignalBlocker B(cbAnoxicEnv);
        cbAnoxicEnv->setChecked(AnoxicFlag);
    }
    NotifyIfChanged();
}

// Panels and fluid text follow the choice at once, before the instrument has answered. If the mode
// byte does change, ChangeStatus redraws them from the accepted mode.
void TQKfo162Controlling::rbFlushingClick(int Mode)
{
    if (!Comp)
        return;
    FlushMode = Mode;
    ModeByte = ModeWithFlushing(ModeByte, Mode);
    ShowFlushingPanels();
    edCal9Change();
    if (QK162->SamplerMode != ModeByte)
        ChangeStatus();
}

void TQKfo162Controlling::cbEarlyFlushingCycleClick()
{
    if (!Comp)
        return;
    ModeByte = ModeWithEarlyFlushing(ModeByte, cbEarlyFlushingCycle->isChecked());
    if (QK162->SamplerMode != ModeByte)
        ChangeStatus();
}

// Example of a failed command: SamplerMode is 0x20 and the operator picks single volume.
// SamplerMode stays 0x20, ModeByte returns to it, and ShowMode checks the button for no flushing
// again.
void TQKfo162Controlling::ChangeStatus()
{
    if (DeviceConnected()) {
        TQKCommandGuard Guard(*this);
        if (SendCommand(QK162->CommandPayload(cmdSetState, QByteArray(1, char(ModeByte)))) == 1 &&
            LastReply().size() >= ReplyArgPos)
            QK162->SamplerMode = GetByte(LastReply(), ReplyArgPos);
    }
    // The controls show the mode the instrument accepted; a failed command
    // takes the operator's choice back.
    ModeByte = QK162->SamplerMode;
    ShowMode();
}

// The ratio comes from the edit, so the text follows typing before anything is sent. The volumes
// and the residual come from the component, so edits to them count only after the instrument has
// accepted them.
void TQKfo162Controlling::edCal9Change()
{
    const auto& C = QK162->Coefficients;
    Label36->setText(FluidNeededText(float(edCal[RatioSetting]->AsDouble()), C[SamplerVolumeSetting],
                                     FlushMode, C[SingleVolumeSetting], C[ResidualSetting]));
}

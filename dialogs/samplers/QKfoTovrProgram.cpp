#include "samplers/QKfoTovrProgram.h"

#include "base/QKCommandGuard.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKMissionRules.h"
#include "samplers/QKSamplerSettings162.h"
#include "samplers/QKTovrPrograms.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using namespace QKMissionRules;

namespace {
constexpr quint8 NoFlushingBit = 0x20;
// An action, the flushing cycle or the cylinder's pressure keeps the programme off.
constexpr quint8 OnOffBlockers = sfTripMotor | sfFlushing | sfCylinderAlarm;
constexpr int InjectionRatioSetting = 9, InitPressureSetting = 11;
constexpr int ShortPanel = 26, TallPanel = 45;

QString LocaleOneDecimal(float V)
{
    return QLocale().toString(double(V), 'f', 1);
}
} // namespace

TQKfoTovrProgram::TQKfoTovrProgram(TQKTovrProgram& AComp, const QString& HelpTitle)
    : TQKMissionForm(AComp, false, HelpTitle), Program(&AComp), Settings(AComp.SamplerSettingsComp())
{
}

void TQKfoTovrProgram::AddSamplerControls()
{
    laInjRatio = AddValueLabel(QStringLiteral("laInjRatio"), QStringLiteral("Injection Ratio [%]"));
    laInitPressure =
        AddValueLabel(QStringLiteral("laInitPressure"), QStringLiteral("Initialization Pressure [dbar]"));
    pa162 = new QWidget(paLeft);
    pa162->setObjectName(QStringLiteral("pa162"));
    auto* L = new QVBoxLayout(pa162);
    L->setContentsMargins(0, 0, 0, 0);
    laRaw3 = new QLabel(QStringLiteral("No Flushing Cycle"), pa162);
    laRaw3->setObjectName(QStringLiteral("laRaw3"));
    Label2 = new QLabel(QStringLiteral("No Early Flushing Cycle"), pa162);
    Label2->setObjectName(QStringLiteral("Label2"));
    L->addWidget(laRaw3);
    L->addWidget(Label2);
    L->addStretch(1);
    pa162->setFixedHeight(TallPanel);
    LeftLayout()->addWidget(pa162);
    AddSendButton();
    AddActiveRow();
    AddErrorPanel();
    AddScheduleButtons();
    LeftLayout()->addStretch(1);
    connect(buProgOnOff, &QPushButton::clicked, this, [this] { buProgOnOffClick(); });
}

void TQKfoTovrProgram::ShowInitialState()
{
    ShowSamplerMode();
    ShowSamplerErrors();
    const quint8 Flags = StatusFlagsOf(Device());
    LastStatus = quint8(~Flags);
    StatusChanged(Flags);
    BuEnabled(true);
}

void TQKfoTovrProgram::EnableCommandControls(bool Enable)
{
    ControlsEnabled = Enable && DeviceConnected();
    buProgOnOff->setEnabled(ControlsEnabled && OnOffAllowed);
    buSendIt->setEnabled(ControlsEnabled && SendAllowed);
    for (QWidget* W : Edits)
        W->setEnabled(ControlsEnabled);
}

void TQKfoTovrProgram::StatusChanged(quint8 Status)
{
    if ((Status & sfSamplerActive) != (LastStatus & sfSamplerActive))
        SwitchActiveInactive((Status & sfSamplerActive) == 0);
    if ((Status & OnOffBlockers) != (LastStatus & OnOffBlockers)) {
        OnOffAllowed = (Status & OnOffBlockers) == 0;
        buProgOnOff->setEnabled(OnOffAllowed && ControlsEnabled);
    }
    LastStatus = Status;
}

void TQKfoTovrProgram::SwitchActiveInactive(bool Inactive)
{
    ShowActive(!Inactive);
    SendAllowed = Inactive;
    buSendIt->setEnabled(SendAllowed && ControlsEnabled);
}

void TQKfoTovrProgram::buProgOnOffClick()
{
    if (!Comp || !buProgOnOff->isEnabled())
        return;
    TQKCommandGuard Guard(*this);
    Program->ToggleProgram();
}

bool TQKfoTovrProgram::FlushingStartShown(quint8 Mode) const
{
    return (Mode & NoFlushingBit) == 0;
}

void TQKfoTovrProgram::ShowSamplerMode()
{
    if (!Settings)
        return;
    const quint8 M = Settings->SamplerMode;
    const bool Tall = FlushingStartShown(M);
    ShowFlushingStart(Tall);
    Label2->setVisible(Tall);
    pa162->setFixedHeight(Tall ? TallPanel : ShortPanel);
    Label2->setText(EarlyFlushingText(M));
    laRaw3->setText(FlushingText(M));
    laInjRatio->setText(LocaleOneDecimal(Settings->Coefficients[InjectionRatioSetting]));
    laInitPressure->setText(LocaleOneDecimal(Settings->Coefficients[InitPressureSetting]));
}

void TQKfoTovrProgram::ShowSamplerErrors(bool MotorVariant)
{
    if (!Settings)
        return;
    const TErrorText E = SamplerErrors(Settings->SamplerMode, MotorVariant);
    ShowErrorText(E.Text, E.Ok, E.Lines);
}

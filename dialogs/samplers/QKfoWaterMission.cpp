#include "samplers/QKfoWaterMission.h"

#include "base/QKCommandGuard.h"
#include "samplers/QKDepthProgram129.h"

#include <QPushButton>

TQKfoWaterMission::TQKfoWaterMission(TQKDevComp& AComp, TQK129* AHub, const QString& HelpTitle)
    : TQKMissionForm(AComp, true, HelpTitle), Hub(AHub)
{
}

void TQKfoWaterMission::EnableCommandControls(bool Enable)
{
    LastEnabled = Enable;
    JustBuEnabled(Enable);
}

void TQKfoWaterMission::JustBuEnabled(bool Enable)
{
    const bool E = Enable && DeviceConnected();
    if (buSendIt && buSendIt->isEnabled() != E) {
        buSendIt->setEnabled(E);
        for (QWidget* W : Edits)
            W->setEnabled(E);
    }
    if (buProgOnOff)
        buProgOnOff->setEnabled(E && Hub && !Hub->Switching() && !Hub->FillingActive() &&
                                (Hub->ProgramActive() || Hub->SamplerEmpty()));
}

void TQKfoWaterMission::SwitchActiveInactive()
{
    ShowActive(Hub && Hub->ProgramActive());
}

void TQKfoWaterMission::ChangeButtons()
{
    SwitchActiveInactive();
    JustBuEnabled(LastEnabled);
}

void TQKfoWaterMission::buProgOnOffClick()
{
    if (!Comp || !Hub || !buProgOnOff->isEnabled())
        return;
    TQKCommandGuard Guard(*this);
    Hub->ToggleProgram();
    SwitchActiveInactive();
}

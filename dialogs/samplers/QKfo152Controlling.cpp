/*
 * Builds a spot sample dialog with an on/off button and an error panel but no edits, handing its
 * base class the depth program to switch, or null when the cast to TQK129 fails.
 */
#include "samplers/QKfo152Controlling.h"

#include "programs/QKProgramComponents.h"
#include "samplers/QKDepthProgram129.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TQKfo152Controlling::TQKfo152Controlling(TQK152& AComp)
    : TQKfoWaterMission(AComp, dynamic_cast<TQK129*>(AComp.DepthProgram()), QStringLiteral("SPOT SAMPLE")),
      QK152(&AComp)
{
    AddActiveRow();
    AddErrorPanel();
    ShowErrorText(QStringLiteral("operation ok"), true, 1);
    LeftLayout()->addStretch(1);
    connect(buProgOnOff, &QPushButton::clicked, this, [this] { buProgOnOffClick(); });
    BuEnabled(true);
    SwitchActiveInactive();
}

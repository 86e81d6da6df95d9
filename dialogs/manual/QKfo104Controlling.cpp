/*
 * Turns three button clicks into operations of the component, each passed as a member pointer to
 * RunMotorCommand, which checks the state and holds a command guard while the operation runs. The
 * buttons follow the same connection and motor state through EnableCommandControls.
 */
#include "manual/QKfo104Controlling.h"

#include "base/QKCommandGuard.h"
#include "channels/QKStateChannels.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TQKfo104Controlling::TQKfo104Controlling(TQK104& AComp) : TQKfoControlling(AComp, false), QK104(&AComp)
{
    SetHelpText(QStringLiteral("NET / BOTTLE"));
    AddValueLabel(QStringLiteral("laRaw1"), QStringLiteral("Motorposition"))
        ->setText(QString::number(AComp.TripPosition()));
    buAction = AddButton(QStringLiteral("buAction"), QStringLiteral("ACTION"));
    buHalfStep = AddButton(QStringLiteral("buHalfStep"), QStringLiteral("Half Step"));
    buResetCounter = AddButton(QStringLiteral("buResetCounter"), QStringLiteral("Reset Counter"));
    LeftLayout()->addStretch(1);
    connect(buAction, &QPushButton::clicked, this, [this] { buActionClick(); });
    connect(buHalfStep, &QPushButton::clicked, this, [this] { buHalfStepClick(); });
    connect(buResetCounter, &QPushButton::clicked, this, [this] { buResetCounterClick(); });
    // Comes after the three buttons are made, because EnableCommandControls uses their pointers
    // without a null test.
    BuEnabled(true);
}

void TQKfo104Controlling::EnableCommandControls(bool Enable)
{
    // While the motor runs the component holds the buttons off.
    const bool On = Enable && DeviceConnected() && !QK104->Running;
    for (QPushButton* B : {buAction, buHalfStep, buResetCounter})
        B->setEnabled(On);
}

void TQKfo104Controlling::RunMotorCommand(void (TQK104::*Operation)())
{
    // Tested again here although the buttons follow the same state: the click methods are public,
    // and the motor may have started since the buttons were last set.
    if (!Comp || !DeviceConnected() || QK104->Running)
        return;
    TQKCommandGuard Guard(*this);
    (QK104->*Operation)();
}

void TQKfo104Controlling::buActionClick()
{
    RunMotorCommand(&TQK104::TriggerAction);
}

void TQKfo104Controlling::buHalfStepClick()
{
    RunMotorCommand(&TQK104::HalfStep);
}

void TQKfo104Controlling::buResetCounterClick()
{
    RunMotorCommand(&TQK104::ResetCounter);
}

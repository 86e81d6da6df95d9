/*
 * Lets the operator close or open the ball valve and run the flushing cycle by hand. News arrives
 * in two ways: status flags through StatusChanged and motor positions through MotorPosChanged.
 * Both work out what the valve may do now and keep it in CanClose and CanOpen, while
 * ButtonsEnabled says whether commands are possible at all; ApplyButtons combines the two. A click
 * goes through RunValveAction, which reads the flags afresh and then either stops the running
 * action or starts the button's own.
 */
#include "manual/QKfo158Controlling.h"

#include "base/QKCommandGuard.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKSamplerSettings162.h"
#include "samplers/QKTovrMotors157.h"
#include "samplers/QKTovrValve158.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr quint8 ActionRuns = 0x01 | 0x10; // a valve action or the flushing cycle
constexpr quint8 Blocked = 0x08 | 0x20;    // sampler active or cylinder alarm
constexpr quint8 SamplerActive = 0x08;
// "Tripping Motor Steps Open / Close" of the sampler settings.
constexpr int OpenCloseStepsSetting = 2;
} // namespace

TQKfo158Controlling::TQKfo158Controlling(TQK158& AComp) : TQKfoControlling(AComp, false), QK158(&AComp)
{
    SetHelpText(QStringLiteral("MANUAL FLUSHING CYCLE (TOVR)"));
    for (const char* Name : {"laRaw1", "laRaw2", "laRaw3"}) {
        QLabel* L = AddValueLabel(QString::fromLatin1(Name), QString());
        L->setFixedWidth(LeftPanelWidth - 20);
        L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    SetLabel(QStringLiteral("laRaw1"), QString::number(TripPositionOf(AComp.Device)));
    buCloseBall = AddButton(QStringLiteral("buCloseBall"), QStringLiteral("Close Ball Valve"));
    buOpenBall = AddButton(QStringLiteral("buOpenBall"), QStringLiteral("Open Ball Valve"));
    buManualFlushing =
        AddButton(QStringLiteral("buManualFlushing"), QStringLiteral("Start Manual Flushing Cycle"));
    LeftLayout()->addStretch(1);
    connect(buCloseBall, &QPushButton::clicked, this, [this] { buCloseBallClick(); });
    connect(buOpenBall, &QPushButton::clicked, this, [this] { buOpenBallClick(); });
    connect(buManualFlushing, &QPushButton::clicked, this, [this] { buManualFlushingClick(); });

    if (const TQK162* Settings = AComp.SamplerSettingsComp()) {
        const double Steps = Settings->Coefficients[OpenCloseStepsSetting];
        // The closed position is twice the whole steps of the setting: 100.7 gives 200. The
        // product is clamped to the qint16 range before the cast, and a value that is not finite
        // gives 0, because converting NaN to an integer is undefined.
        ClosedPos = std::isfinite(Steps) ? qint16(std::clamp(2.0 * std::trunc(Steps), -32768.0, 32767.0)) : 0;
    }
    const quint8 Flags = StatusFlagsOf(Device());
    // The complement differs from Flags in every bit, so the first StatusChanged sees a change of
    // the run bits and sets ValveRunning and FlushRunning. MotorPosChanged comes after it because
    // it decides on LastStatus, which holds the real flags only then.
    LastStatus = quint8(~Flags);
    BuEnabled(true);
    StatusChanged(Flags);
    if (const TQK157* M = AComp.MotorsComp())
        MotorPosChanged(M->TripMotorPosition, qint16(M->PumpMotorPosition));
}

void TQKfo158Controlling::ApplyButtons()
{
    buCloseBall->setEnabled(ButtonsEnabled && CanClose);
    buOpenBall->setEnabled(ButtonsEnabled && CanOpen);
    buManualFlushing->setEnabled(ButtonsEnabled && CanFlush);
}

void TQKfo158Controlling::EnableCommandControls(bool Enable)
{
    // Without the motors there is nothing to drive.
    ButtonsEnabled = Enable && DeviceConnected() && QK158->MotorsComp();
    ApplyButtons();
}

void TQKfo158Controlling::MotorPosChanged(qint16 TripPos, qint16 PumpPos)
{
    if (TripPos != LastTripPos) {
        // While an action runs the buttons mean Stop, so a moving motor must not disable them.
        if ((LastStatus & ActionRuns) == 0) {
            CanClose = (LastStatus & Blocked) == 0 && TripPos < ClosedPos;
            CanOpen = (LastStatus & Blocked) == 0 && TripPos > 0;
            ApplyButtons();
        }
        SetLabel(QStringLiteral("laRaw1"),
                 QStringLiteral("Tripping Motor Position ") + QString::number(TripPos));
        // Position 0 is tested first, so with ClosedPos 0 the text is Opened.
        SetLabel(QStringLiteral("laRaw3"), TripPos == 0           ? QStringLiteral("Ball Valve Opened")
                                           : TripPos == ClosedPos ? QStringLiteral("Ball Valve Closed")
                                                                  : QStringLiteral("Ball Valve Working"));
        LastTripPos = TripPos;
    }
    if (PumpPos != LastPumpPos) {
        // Shown unsigned: -2 reads as 65534.
        SetLabel(QStringLiteral("laRaw2"),
                 QStringLiteral("Pumping Motor Position ") + QString::number(quint16(PumpPos)));
        LastPumpPos = PumpPos;
    }
}

void TQKfo158Controlling::StatusChanged(quint8 Status)
{
    if (Status & ActionRuns) {
        for (QPushButton* B : {buCloseBall, buOpenBall, buManualFlushing})
            B->setText(QStringLiteral("Stop"));
        // Every button may stop the action unless the sampler is active: 0x01 allows all three,
        // 0x09 none. A cylinder alarm does not block stopping.
        CanClose = CanOpen = CanFlush = (Status & SamplerActive) == 0;
    } else {
        buCloseBall->setText(QStringLiteral("Close Ball Valve"));
        buOpenBall->setText(QStringLiteral("Open Ball Valve"));
        buManualFlushing->setText(QStringLiteral("Start Manual Flushing Cycle"));
        const bool Free = (Status & Blocked) == 0;
        // With ClosedPos 200, position 0 allows only closing, 200 only opening and 120 both. The
        // start value 0x7FFF means no position yet; it can never be below ClosedPos, and opening
        // excludes it explicitly.
        CanClose = Free && LastTripPos < ClosedPos;
        CanOpen = Free && LastTripPos > 0 && LastTripPos != 0x7FFF;
        CanFlush = Free;
    }
    ApplyButtons();
    if ((Status & ActionRuns) != (LastStatus & ActionRuns)) {
        ValveRunning = (Status & 0x01) != 0;
        if (ValveRunning)
            SetLabel(QStringLiteral("laRaw3"), QStringLiteral("Ball Valve Working"));
        FlushRunning = (Status & 0x10) != 0;
    }
    LastStatus = Status;
}

void TQKfo158Controlling::RunValveAction(QPushButton* Button, void (TQK158::*Operation)())
{
    if (!Comp)
        return;
    // The flags as they are now decide.
    StatusChanged(StatusFlagsOf(Device()));
    if (!Button->isEnabled())
        return;
    TQKCommandGuard Guard(*this);
    // StatusChanged has just refreshed both flags, so any of the buttons stops whichever action
    // runs.
    if (ValveRunning || FlushRunning)
        QK158->StopValveAction();
    else
        (QK158->*Operation)();
}

void TQKfo158Controlling::buCloseBallClick()
{
    RunValveAction(buCloseBall, &TQK158::CloseBallValve);
}

void TQKfo158Controlling::buOpenBallClick()
{
    RunValveAction(buOpenBall, &TQK158::OpenBallValve);
}

void TQKfo158Controlling::buManualFlushingClick()
{
    RunValveAction(buManualFlushing, &TQK158::StartFlushing);
}

/*
 * Offers six motor operations, each behind a button that works only in expert mode, with the
 * device connected and no motor running. MotorButton wraps each operation in a click handler that
 * reads the status afresh and checks these conditions before running it under a command guard.
 * Command enabling, the expert keys and status changes all reach the buttons through
 * SetMotorButtons.
 */
#include "manual/QKfo157Controlling.h"

#include "base/QKCommandGuard.h"
#include "base/QKExpertKeySequence.h"
#include "programs/QKSamplerSupport.h"
#include "samplers/QKTovrMotors157.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TQKfo157Controlling::TQKfo157Controlling(TQK157& AComp) : TQKfoControlling(AComp, false), QK157(&AComp)
{
    SetHelpText(QStringLiteral("MOTORS (TOVR)"));
    AddCaption(QStringLiteral("Tripping Motor"));
    AddValueLabel(QStringLiteral("laRaw1"), QString())->setText(QString::number(AComp.TripMotorPosition));
    buKHalfStep = MotorButton(QStringLiteral("buKHalfStep"), QStringLiteral("Half Step"),
                              [](TQK157& M) { M.TripHalfStep(); });
    buKPStep = MotorButton(QStringLiteral("buKPStep"), QStringLiteral("Positive Step"),
                           [](TQK157& M) { M.TripStepUp(); });
    buKNStep = MotorButton(QStringLiteral("buKNStep"), QStringLiteral("Negative Step"),
                           [](TQK157& M) { M.TripStepDown(); });
    buKResetCounter = MotorButton(QStringLiteral("buKResetCounter"), QStringLiteral("Reset Counter"),
                                  [](TQK157& M) { M.ResetTripCounter(); });
    AddCaption(QStringLiteral("Pumping Motor"));
    AddValueLabel(QStringLiteral("laRaw2"), QString())->setText(QString::number(AComp.PumpMotorPosition));
    buPHalfStep = MotorButton(QStringLiteral("buPHalfStep"), QStringLiteral("Half Step"),
                              [](TQK157& M) { M.PumpHalfStep(); });
    buPResetCounter = MotorButton(QStringLiteral("buPResetCounter"), QStringLiteral("Reset Counter"),
                                  [](TQK157& M) { M.ResetPumpCounter(); });
    LeftLayout()->addStretch(1);

    const quint8 Flags = StatusFlagsOf(Device());
    // Inverted so that every flag differs (0 becomes 255), which lets the StatusChanged call below
    // see a change in the motor flags and set the buttons from the real state. That step also
    // requires MotorsEnabled.
    LastStatus = quint8(~Flags);
    ExpertKeys = new TQKExpertKeySequence(this, ExpertKey1, ExpertKey2);
    ExpertKeys->OnExpertMode = [this] { SetMotorButtons(NoMotorRuns() && MotorsEnabled); };
    BuEnabled(true);
    StatusChanged(Flags);
}

QPushButton* TQKfo157Controlling::MotorButton(const QString& Name, const QString& Caption,
                                              std::function<void(TQK157&)> Operation)
{
    QPushButton* B = AddButton(Name, Caption);
    B->setEnabled(false);
    // The handler owns the operation, moved in because it must outlive this call.
    connect(B, &QPushButton::clicked, this, [this, Operation = std::move(Operation)] {
        // The state now decides, not the one the buttons were last set by.
        StatusChanged(StatusFlagsOf(Device()));
        if (!Comp || !ExpertKeys->ExpertMode() || !MotorsEnabled || !NoMotorRuns() || !DeviceConnected())
            return;
        TQKCommandGuard Guard(*this);
        Operation(*QK157);
    });
    return B;
}

std::array<QPushButton*, 6> TQKfo157Controlling::Buttons() const
{
    return {buKHalfStep, buKPStep, buKNStep, buKResetCounter, buPHalfStep, buPResetCounter};
}

void TQKfo157Controlling::EnableCommandControls(bool Enable)
{
    MotorsEnabled = Enable && DeviceConnected();
    // Re-enabled after a command, the buttons still wait for the motors to stop.
    SetMotorButtons(MotorsEnabled && NoMotorRuns());
}

void TQKfo157Controlling::SetMotorButtons(bool Enable)
{
    // ExpertKeys is null until the constructor has made it, and that counts as no expert mode.
    const bool On = Enable && ExpertKeys && ExpertKeys->ExpertMode();
    for (QPushButton* B : Buttons())
        if (B)
            B->setEnabled(On);
}

void TQKfo157Controlling::StatusChanged(quint8 Status)
{
    // Only a change in the motor flags moves the buttons. The new Status is tested because
    // LastStatus still holds the old one here.
    if ((Status & MotorFlags) != (LastStatus & MotorFlags) && MotorsEnabled)
        SetMotorButtons((Status & MotorFlags) == 0);
    // Stored even while MotorsEnabled is false, so the next call compares with the latest status.
    LastStatus = Status;
}

// Controlling mode on a simulated recording CTD: the temperature sensor's
// calibration dialog with a changed coefficient, then the real-time clock;
// then the oxygen sensor's air-saturation calibration on the oxygen CTD.

#include "ShotSupport.h"

#include "interfaces/QKForm.h"

#include "comp/QKDevComp.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>

namespace {

// Opens component dialogs in controlling mode, operates their fields and buttons by object name,
// and takes pictures. RunControllingDialogs handles the first simulation and stops it before
// ShowOxygenCalibration starts the second. OpenDialog gives both a widget or null, so a missing
// component costs only its own steps. The scene registers itself through a constant at the end.
QWidget* OpenDialog(TfoMain& M, quint16 Type)
{
    TQKDevComp* C = M.Device().FindComponent(Type);
    if (!C)
        return nullptr;
    C->OpenControllingForm();
    QTest::qWait(SettleMs);
    // The cast also gives null when the form is not a widget.
    return dynamic_cast<QWidget*>(C->ControllingForm);
}

void ShowOxygenCalibration(TfoMain& M)
{
    if (!StartSimulation(M, QStringLiteral("TRV 1101")))
        return;
    M.acControllingMode->trigger();
    QTest::qWait(SettleMs);
    QWidget* D = OpenDialog(M, 164);
    if (!D) {
        Report << QStringLiteral("no oxygen dialog");
        return;
    }
    if (auto* Take = D->findChild<QAbstractButton*>(QStringLiteral("buGetU2")))
        Take->click();
    QTest::qWait(SettleMs);
    Shot(*D, QStringLiteral("24-oxygen-calibration"));
    if (auto* Calibrate = D->findChild<QAbstractButton*>(QStringLiteral("buCalibrate")))
        Calibrate->click();
    QTest::qWait(3 * SettleMs);
    Report << QStringLiteral("oxygen calibrated; log: ") + M.Device().LogFileName;
    // Left out without a report line if there is no such dialog.
    if (QWidget* F = OpenDialog(M, 116))
        Shot(*F, QStringLiteral("26-fluorometer-ranges"));
    // The reports that follow print this session.
    StopSessionAnswering(M, QStringLiteral("27-stop-question"), TAfterStop::KeepFile);
}

void RunControllingDialogs(TfoMain& M)
{
    // If this simulation does not start, the oxygen part is skipped too.
    if (!StartSimulation(M, QStringLiteral("WLM")))
        return;
    M.acControllingMode->trigger();
    QTest::qWait(SettleMs);

    if (QWidget* D = OpenDialog(M, 110)) {
        if (auto* Edit = D->findChild<QLineEdit*>(QStringLiteral("edCal1"))) {
            // With the old text selected, the typed keys replace it instead of adding to it.
            Edit->selectAll();
            QTest::keyClicks(Edit, QStringLiteral("1.0001E-7"));
        }
        // Taken before sending, so the picture shows the edited coefficient.
        Shot(*D, QStringLiteral("20-calibration-dialog"));
        if (auto* Send = D->findChild<QAbstractButton*>(QStringLiteral("buSendIt")))
            Send->click();
        QTest::qWait(2 * SettleMs);
        Report << QStringLiteral("calibration sent; log: ") + M.Device().LogFileName;
    } else {
        Report << QStringLiteral("no temperature dialog");
    }
    if (QWidget* D = OpenDialog(M, 105))
        Shot(*D, QStringLiteral("21-clock-dialog"));
    else
        Report << QStringLiteral("no clock dialog");
    ShotToolWindows(M, QStringLiteral("22-controlling"));

    StopSessionAnswering(M, QStringLiteral("23-stop-question"), TAfterStop::KeepFile);
    ShowOxygenCalibration(M);
}

// Initialising this constant runs the registration during static initialisation, so no other code
// has to name this scene.
const bool Registered = RegisterScene({200, "controlling dialogs", RunControllingDialogs});

} // namespace

// A sampler mission: the injection sampler's demo simulation in controlling
// mode, its time programme given an injection time, sent and started, and
// its settings dialog.

#include "ShotSupport.h"

#include "QKDevice.h"
#include "comp/QKDevComp.h"
#include "comp/QKDevCompControllingGroup.h"
#include "edits/QKClockEdit.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "samplers/QKfo160Controlling.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog of the component of Type, opened as a row click opens it.
QWidget* OpenDialog(TQKDevice& D, quint16 Type)
{
    // Null comes back both when the device has no component of this type and when the component
    // has no form that is a widget, so callers need a single test.
    TQKDevComp* C = D.FindComponent(Type);
    if (!C)
        return nullptr;
    // A controlling group is opened through its name button's handler, other components directly.
    // The wait then gives the dialog time to fill before it is used.
    if (auto* G = dynamic_cast<TQKDevCompControllingGroup*>(C))
        G->NameButtonClick();
    else
        C->OpenControllingForm();
    QTest::qWait(2 * SettleMs);
    return dynamic_cast<QWidget*>(C->ControllingForm);
}

// Accepts message boxes only. Another kind of window is left alone, and OnNextModal's second timer
// rejects it if it is a dialog that stays open.
void AcceptMessage(QWidget& W)
{
    if (auto* B = qobject_cast<QMessageBox*>(&W))
        B->accept();
}

void RunSamplerMission(TfoMain& M)
{
    QAction* Sim = nullptr;
    // There is no break, so the last matching entry wins.
    for (QAction* A : M.mmSimulations->actions())
        if (A->text().startsWith(QStringLiteral("TOVR")))
            Sim = A;
    if (!Sim) {
        Report << QStringLiteral("no injection sampler simulation: sampler mission skipped");
        return;
    }
    Sim->trigger();
    QTest::qWait(3000);
    M.acControllingMode->trigger();
    QTest::qWait(SettleMs);
    TQKDevice& D = M.Device();

    // The cast also gives null for a dialog of another class. That skips the time programme only;
    // the settings dialog is still tried.
    auto* Time = dynamic_cast<TQKfo160Controlling*>(OpenDialog(D, 160));
    if (!Time) {
        Report << QStringLiteral("no time programme dialog");
    } else {
        // The cursor is put at the start explicitly, so that the typed digits begin at the first
        // position wherever focus left it.
        Time->edStartTime2->setFocus();
        Time->edStartTime2->setCursorPosition(0);
        QTest::keyClicks(Time->edStartTime2, QStringLiteral("1430"));
        Shot(*Time, QStringLiteral("45-sampler-time-mission"));
        // Set before the click, because a message box shown from within the click would block
        // until something accepts it.
        OnNextModal(QStringLiteral("46-programming-succeeded"), AcceptMessage);
        Time->buSendIt->click();
        QTest::qWait(2 * SettleMs);
        Time->buProgOnOff->click();
        QTest::qWait(3000);
        Shot(*Time, QStringLiteral("47-sampler-mission-active"));
        Report << QStringLiteral("sampler time programme: ") + Time->laActiveInactive->text();
        // The same button is used to start and to stop: the picture and the label's text are taken
        // between the two clicks, so the programme is switched back before the settings are
        // opened.
        Time->buProgOnOff->click();
        QTest::qWait(3000);
    }
    if (QWidget* Settings = OpenDialog(D, 162)) {
        // The button is optional; without it the dialog is pictured as it opened.
        if (auto* B = Settings->findChild<QPushButton*>(QStringLiteral("buShowHideHWSettings")))
            B->click();
        QTest::qWait(SettleMs);
        Shot(*Settings, QStringLiteral("48-sampler-settings"));
    } else {
        Report << QStringLiteral("no sampler settings dialog");
    }
    StopSessionAnswering(M, QStringLiteral("49-stop-question"));
}

const bool Registered = RegisterScene({450, "sampler mission", RunSamplerMission});

} // namespace

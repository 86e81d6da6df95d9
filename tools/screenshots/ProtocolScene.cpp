// The injection sampler's protocol memory: its demo simulation in
// controlling mode, the protocol dialog with the records read from the
// simulated instrument, and the Addon Data form of the newest record.

#include "ShotSupport.h"

#include "QKDevice.h"
#include "comp/QKDevComp.h"
#include "interfaces/QKForm.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "protocols/QKfoZusatzdaten.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

void RunProtocol(TfoMain& M)
{
    // The scene before keeps its offline log open, which disables the menu.
    if (!StartSimulation(M, QStringLiteral("TOVR")))
        return;
    M.acControllingMode->trigger();
    QTest::qWait(SettleMs);
    TQKDevComp* C = M.Device().FindComponent(156);
    if (!C) {
        Report << QStringLiteral("no protocol memory in the injection sampler");
        return;
    }
    C->OpenControllingForm();
    QTest::qWait(3 * SettleMs);
    auto* D = dynamic_cast<QWidget*>(C->ControllingForm);
    if (!D) {
        Report << QStringLiteral("no protocol dialog");
        return;
    }
    Shot(*D, QStringLiteral("47-protocol-dialog"));
    if (auto* Open = D->findChild<QAbstractButton*>(QStringLiteral("buOpenFile"))) {
        QTimer::singleShot(SettleMs, [] {
            if (auto* F = qobject_cast<TQKfoZusatzdaten*>(QApplication::activeModalWidget())) {
                QTest::keyClicks(F->edName, QStringLiteral("Dora Ahlers"));
                QTest::keyClicks(F->Memo1, QStringLiteral("Station 4, light swell"));
            }
        });
        OnNextModal(QStringLiteral("48-addon-data"), [](QWidget& W) {
            if (auto* F = qobject_cast<TQKfoZusatzdaten*>(&W))
                F->Button3->click();
        });
        // Shot waits for the picture, so the form is filled before it is taken.
        Open->click();
        QTest::qWait(SettleMs);
        Shot(*D, QStringLiteral("49-protocol-with-addon-data"));
    }
    StopSessionAnswering(M, QStringLiteral("49-protocol-stop-question"));
}

const bool Registered = RegisterScene({470, "protocol memory", RunProtocol});

} // namespace

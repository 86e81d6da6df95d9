// The programming dialogs: the net sampler's demo simulation in controlling
// mode, one dialog of each family (real time, pressure with secondary
// unlocking, interval) and the named-schedule window.

#include "ShotSupport.h"

#include "QKDevice.h"
#include "comp/QKDevComp.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "schedules/QKfoPressureControlling.h"
#include "schedules/QKfoSchedules.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// The dialog of the component of Type, opened as a row click opens it.
QWidget* OpenDialog(TQKDevice& D, quint16 Type)
{
    TQKDevComp* C = D.FindComponent(Type);
    if (!C)
        return nullptr;
    C->OpenControllingForm();
    QTest::qWait(2 * SettleMs);
    return dynamic_cast<QWidget*>(C->ControllingForm);
}

// The read-out may repair the demo schedule and say so.
void AcceptMessages()
{
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* B = qobject_cast<QMessageBox*>(W))
            B->accept();
}

void RunSchedules(TfoMain& M)
{
    QAction* Sim = nullptr;
    for (QAction* A : M.mmSimulations->actions())
        if (A->text().startsWith(QStringLiteral("TRV XL")))
            Sim = A;
    if (!Sim) {
        Report << QStringLiteral("no net sampler simulation: schedules skipped");
        return;
    }
    Sim->trigger();
    QTest::qWait(3000);
    M.acControllingMode->trigger();
    QTest::qWait(SettleMs);
    TQKDevice& D = M.Device();
    const struct
    {
        quint16 Type;
        const char* Name;
    } Dialogs[] = {{119, "40-real-time"}, {163, "41-pressure-step"}, {149, "42-interval"}};
    for (const auto& X : Dialogs) {
        QTimer::singleShot(3 * SettleMs, [] { AcceptMessages(); });
        QWidget* W = OpenDialog(D, X.Type);
        QTest::qWait(4 * SettleMs);
        if (!W) {
            Report << QStringLiteral("no dialog for %1").arg(X.Type);
            continue;
        }
        Shot(*W, QString::fromLatin1(X.Name));
        if (auto* P = dynamic_cast<TQKfoPressureControlling*>(W)) {
            P->OnScheduleWindow = [](TfoSchedules& S) {
                S.RunModal = [](TfoSchedules& Window) {
                    Window.show();
                    QTest::qWait(SettleMs);
                    Shot(Window, QStringLiteral("43-save-schedule"));
                    Window.ListBox1DblClick();
                    return Window.result() == QDialog::Accepted;
                };
            };
            P->buSaveScheduleClick();
        }
    }
    M.acMonitoringModeView0->trigger();
    QTest::qWait(SettleMs);
    OnNextModal(QStringLiteral("44-stop-question"), [](QWidget& W) {
        if (auto* B = qobject_cast<QMessageBox*>(&W))
            B->button(QMessageBox::Yes)->click();
    });
    M.acStopSession->trigger();
    QTest::qWait(SettleMs);
    M.acCloseFile->trigger();
    QTest::qWait(SettleMs);
}

const bool Registered = RegisterScene({400, "schedules", RunSchedules});

} // namespace

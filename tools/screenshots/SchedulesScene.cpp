// The programming dialogs: the net sampler's demo simulation in controlling
// mode, one dialog of each family (real time, pressure with secondary
// unlocking, interval) and the named-schedule window.

#include "ShotSupport.h"

#include "QKDevice.h"
#include "comp/QKDevComp.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "report/QKReportPreview.h"
#include "report/QKfoReportPreview.h"
#include "schedules/QKfoIntervalControlling.h"
#include "schedules/QKfoPressureControlling.h"
#include "schedules/QKfoSchedules.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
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
    if (!StartSimulation(M, QStringLiteral("TRV XL")))
        return;
    M.acControllingMode->trigger();
    QTest::qWait(SettleMs);
    TQKDevice& D = M.Device();
    // The simulated sampler may already have released nets (its first one,
    // or those of an earlier scene); a schedule changes only at the start,
    // so the counter is reset first.
    if (QWidget* Trip = OpenDialog(D, 104)) {
        Shot(*Trip, QStringLiteral("39-net-release"));
        if (auto* Reset = Trip->findChild<QAbstractButton*>(QStringLiteral("buResetCounter")))
            Reset->click();
    }
    QTest::qWait(3 * SettleMs);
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
        if (auto* I = dynamic_cast<TQKfoIntervalControlling*>(W)) {
            QTimer::singleShot(2 * SettleMs, [] { AcceptMessages(); });
            I->buSendIt->click();
            QTest::qWait(4 * SettleMs);
            Report << QStringLiteral("interval schedule sent; log: ") + D.LogFileName;
            // The changed configuration may have brought a dialog of its own.
            I = dynamic_cast<TQKfoIntervalControlling*>(D.FindComponent(149)->ControllingForm);
            if (!I)
                continue;
            M.ReportPreview().OnShown = [](TQKfoReportPreview& Preview) {
                QTest::qWait(SettleMs);
                Shot(Preview, QStringLiteral("45-schedule-preview"));
                Report << QStringLiteral("schedule preview: %1 pages").arg(Preview.PageCount());
                Preview.reject();
            };
            I->buPrintSchedule->click();
            M.ReportPreview().OnShown = nullptr;
        }
    }
    StopSessionAnswering(M, QStringLiteral("44-stop-question"));
}

const bool Registered = RegisterScene({400, "schedules", RunSchedules});

} // namespace

// The basic session: a monitoring simulation, a comment, stop, close and the
// log opened again through the file dialog.

#include "ShotSupport.h"

#include "main/QKMainDevice.h"
#include "main/unMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

namespace {

void RunSession(TfoMain& M)
{
    const QList<QAction*> Sims = M.mmSimulations->actions();
    // Tested before first() below, which must not be called on an empty list.
    if (Sims.isEmpty()) {
        Report << QStringLiteral("no simulation in the data folder: session skipped");
        return;
    }
    // A monitoring instrument (a graph and values) when there is one.
    QAction* Sim = Sims.first();
    // The first entry is the fallback. Every match overwrites the choice, so with several TRV
    // entries the last one is used.
    for (QAction* A : Sims)
        if (A->text().startsWith(QStringLiteral("TRV")))
            Sim = A;
    Report << QStringLiteral("simulation: ") + Sim->text();
    Sim->trigger();
    QTest::qWait(3500);
    Shot(M, QStringLiteral("04-simulation-main"));
    QTest::qWait(1000);
    Shot(M, QStringLiteral("05-simulation-main-blink"));
    ReportActions(M, QStringLiteral("simulation"));
    ShotToolWindows(M, QStringLiteral("06-simulation"));

    // Space: a comment at the newest sample.
    OnNextModal(QStringLiteral("07-comment-editor"), [](QWidget& W) {
        if (auto* D = qobject_cast<QDialog*>(&W))
            D->accept();
    });
    // The handler set above fires after SettleMs, so the wait that follows is twice as long and
    // covers it even when the editor does not block here.
    QTest::keyClick(&M, Qt::Key_Space);
    QTest::qWait(2 * SettleMs);
    ShotMenu(*M.mmComments, QStringLiteral("08-comments-menu"));

    // The path is put together while the session is running and kept, since it is needed again
    // after the file has been closed.
    const QString Log = M.Device().LogFolder + M.Device().LogFileName + QStringLiteral(".qkl");
    OnNextModal(QStringLiteral("09-stop-question"), [](QWidget& W) {
        if (auto* B = qobject_cast<QMessageBox*>(&W))
            B->button(QMessageBox::Yes)->click();
    });
    M.acStopSession->trigger();
    QTest::qWait(SettleMs);
    // Stopping and closing are separate steps; listing the enabled actions here shows the state
    // between them.
    ReportActions(M, QStringLiteral("stopped"));
    Shot(M, QStringLiteral("10-stopped-main"));

    M.acCloseFile->trigger();
    QTest::qWait(SettleMs);
    Shot(M, QStringLiteral("11-closed-main"));
    Report << QStringLiteral("session log: ") + Log;
    OnNextModal(QStringLiteral("12-open-dialog"), [Log](QWidget& W) {
        // The name field is found by the object name Qt gives it in its own file dialog; a native
        // dialog has no such child.
        if (auto* D = qobject_cast<QFileDialog*>(&W)) {
            // Typed into the file name field, as an operator would.
            if (auto* Name = D->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                Name->setText(Log);
            // QFileDialog declares accept() as protected, so it is called through QDialog, where
            // it is public. The call is virtual and still runs the file dialog's own version.
            static_cast<QDialog*>(D)->accept();
        }
    });
    // The log stays open when this scene ends, and the device views scene closes it before
    // starting its simulation.
    M.acOpenFile->trigger();
    QTest::qWait(2 * SettleMs);
    ReportActions(M, QStringLiteral("opened"));
    Shot(M, QStringLiteral("13-opened-main"));
    ShotToolWindows(M, QStringLiteral("14-opened"));
}

const bool Registered = RegisterScene({100, "basic session", RunSession});

} // namespace

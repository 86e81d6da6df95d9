/*
 * Runs the registered screenshot scenes in order and gives them their common tools. Scenes add
 * themselves to one list during static initialisation, and RunScenes later sorts that list and
 * runs them against the same main window, so the state one scene leaves is what the next one
 * meets. Pictures go to OutFolder and text lines to Report, which the scenes share. Modal windows
 * are handled by timers: OnNextModal has to be called before the action that opens the window,
 * because that action may not return until the window is answered.
 */
#include "ShotSupport.h"

#include "main/unMain.h"
#include "windows/QKfoComponents.h"
#include "windows/QKfoDiagram.h"
#include "windows/QKfoValue.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// grab() leaves out the window system's frame, so a strip of this height is drawn above the
// picture to carry the title.
constexpr int TitleHeight = 22;

// The list is built on first use. Scenes register from static initialisers in several files, whose
// order is not fixed, so a plain global could be used before it was constructed.
std::vector<TShotScene>& Scenes()
{
    static std::vector<TShotScene> List;
    return List;
}

} // namespace

QString OutFolder;
QStringList Report;

void Shot(QWidget& W, const QString& Name)
{
    const QPixmap Body = W.grab();
    // A window of 400 by 300 gives an image of 400 by 322.
    QImage Img(Body.width(), Body.height() + TitleHeight, QImage::Format_RGB32);
    Img.fill(QColor(60, 80, 120));
    QPainter P(&Img);
    P.setPen(Qt::white);
    P.drawText(QRect(6, 0, Img.width() - 12, TitleHeight), Qt::AlignVCenter, W.windowTitle());
    P.drawPixmap(0, TitleHeight, Body);
    P.end();
    const QString File = QDir(OutFolder).filePath(Name + QStringLiteral(".png"));
    Img.save(File);
    Report << Name + QStringLiteral(": \"") + W.windowTitle() + QStringLiteral("\"");
}

void ShotMenu(QMenu& M, const QString& Name)
{
    if (M.actions().isEmpty()) {
        Report << Name + QStringLiteral(": empty");
        return;
    }
    // popup() returns at once, unlike exec(), so the menu can be pictured and hidden from here.
    M.popup(QPoint(40, 40));
    QTest::qWait(SettleMs);
    Shot(M, Name);
    M.hide();
}

void OnNextModal(const QString& Name, std::function<void(QWidget&)> Answer)
{
    // The timer fires inside the modal window's own event loop. Name and Answer are captured by
    // value because the caller may have returned by then.
    QTimer::singleShot(SettleMs, [Name, Answer] {
        QWidget* W = QApplication::activeModalWidget();
        if (!W) {
            Report << Name + QStringLiteral(": no window came");
            return;
        }
        Shot(*W, Name);
        Answer(*W);
        // A window the answer did not close is closed, so the run goes on.
        QTimer::singleShot(3 * SettleMs, [W = QPointer<QWidget>(W), Name] {
            // The pointer is null if the window has been deleted meanwhile, and the comparison
            // spares a window that is no longer the active one.
            if (W && W == QApplication::activeModalWidget()) {
                Report << Name + QStringLiteral(": still open, cancelled");
                if (auto* D = qobject_cast<QDialog*>(W.data()))
                    D->reject();
            }
        });
    });
}

bool StartSimulation(TfoMain& M, const QString& Caption)
{
    // The order matters: a running session is stopped first, then its file closed, then the
    // simulation looked up. Confirm is replaced only for the stop, so no question holds it up.
    if (M.acStopSession->isEnabled()) {
        const auto Saved = M.Confirm;
        M.Confirm = [](const QString&) { return true; };
        M.acStopSession->trigger();
        M.Confirm = Saved;
    }
    if (M.acCloseFile->isEnabled())
        M.acCloseFile->trigger();
    QAction* Sim = nullptr;
    for (QAction* A : M.mmSimulations->actions())
        if (A->text().startsWith(Caption))
            Sim = A;
    if (!Sim || !Sim->isEnabled()) {
        Report << QStringLiteral("no simulation \"%1\" to start").arg(Caption);
        return false;
    }
    Sim->trigger();
    QTest::qWait(3000);
    return true;
}

void StopSessionAnswering(TfoMain& M, const QString& ShotName, TAfterStop After)
{
    M.acMonitoringModeView0->trigger();
    QTest::qWait(SettleMs);
    OnNextModal(ShotName, [](QWidget& W) {
        if (auto* B = qobject_cast<QMessageBox*>(&W))
            B->button(QMessageBox::Yes)->click();
    });
    M.acStopSession->trigger();
    QTest::qWait(SettleMs);
    // With KeepFile the stopped session's log stays open for whatever runs next.
    if (After == TAfterStop::CloseFile) {
        M.acCloseFile->trigger();
        QTest::qWait(SettleMs);
    }
}

void ReportActions(TfoMain& M, const QString& When)
{
    QStringList On;
    for (QAction* A : M.findChildren<QAction*>())
        if (A->isEnabled() && A->objectName().startsWith(QStringLiteral("ac")))
            On << A->objectName();
    // Sorted so that lists from different moments can be compared without regard to the order of
    // the child objects.
    On.sort();
    Report << When + QStringLiteral(" enabled: ") + On.join(QLatin1Char(' '));
}

void ShotToolWindows(TfoMain& M, const QString& Prefix)
{
    if (M.ComponentsWindow && M.ComponentsWindow->isVisible())
        Shot(*M.ComponentsWindow, Prefix + QStringLiteral("-components"));
    if (M.DiagramWindow && M.DiagramWindow->isVisible())
        Shot(*M.DiagramWindow, Prefix + QStringLiteral("-diagram"));
    int N = 0;
    // Only visible windows advance N, so the numbers have no gaps: shown, hidden, shown gives
    // value1 and value2.
    for (TQKfoValue* V : M.findChildren<TQKfoValue*>())
        if (V->isVisible())
            Shot(*V, Prefix + QStringLiteral("-value%1").arg(++N));
}

// The result exists so that a scene file can register itself by initialising a constant.
bool RegisterScene(TShotScene Scene)
{
    Scenes().push_back(std::move(Scene));
    return true;
}

void RunScenes(TfoMain& M)
{
    // Scenes rely on what earlier ones leave open, so they run by Order and not by registration;
    // equal orders keep their registration order.
    std::stable_sort(Scenes().begin(), Scenes().end(),
                     [](const TShotScene& A, const TShotScene& B) { return A.Order < B.Order; });
    for (const TShotScene& S : Scenes()) {
        Report << QStringLiteral("scene: ") + QLatin1String(S.Name);
        S.Run(M);
    }
}

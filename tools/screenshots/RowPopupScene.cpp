// A channel row's popup menu and its option dialog during a simulation:
// alarm limits set around the current value, then the alarm window with its
// whole text.

#include "ShotSupport.h"

#include "comp/QKDevCompMonitoring.h"
#include "edits/QKDoubleEdit.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"
#include "windows/QKRowPanel.h"
#include "windows/QKfoAlarm.h"
#include "windows/QKfoComponents.h"
#include "windows/QKfoOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

QAction* Entry(QMenu& M, const QString& Caption)
{
    for (QAction* A : M.actions())
        if (A->text() == Caption)
            return A;
    return nullptr;
}

void RunRowPopup(TfoMain& M)
{
    if (M.acCloseFile->isEnabled())
        M.acCloseFile->trigger();
    const QList<QAction*> Sims = M.mmSimulations->actions();
    QAction* Sim = nullptr;
    for (QAction* A : Sims)
        if (A->text().startsWith(QStringLiteral("TRV")))
            Sim = A;
    if (!Sim) {
        Report << QStringLiteral("no monitoring simulation: row popup skipped");
        return;
    }
    Sim->trigger();
    QTest::qWait(3000);
    TQKDevCompMonitoring* C = M.Device().CurrentChannel;
    auto* Rows = qobject_cast<TQKRowPanel*>(M.ComponentsWindow->RowPanel());
    if (!C || !Rows) {
        Report << QStringLiteral("no channel row: row popup skipped");
        return;
    }
    QTest::mouseClick(Rows, Qt::RightButton, {}, C->BoundsRect().center());
    QTest::qWait(SettleMs);
    QMenu* Popup = Rows->PopupMenu();
    if (!Popup) {
        Report << QStringLiteral("15-row-popup: no menu came");
        return;
    }
    Shot(*Popup, QStringLiteral("15-row-popup"));

    // Limits just around the current value: the next change raises an alarm.
    const double V = C->Values[C->Values.Count() - 1].Value;
    const double Step = C->Increment;
    OnNextModal(QStringLiteral("16-channel-options"), [V, Step](QWidget& W) {
        auto* O = qobject_cast<TQKfoOptions*>(&W);
        if (!O)
            return;
        O->cbDoAlarmMax->setChecked(true);
        O->edAlarmMax->SetAsDouble(V + Step);
        O->cbDoAlarmMin->setChecked(true);
        O->edAlarmMin->SetAsDouble(V - Step);
        for (QPushButton* B : O->findChildren<QPushButton*>())
            if (B->text() == QStringLiteral("OK"))
                B->click();
    });
    if (QAction* Options = Entry(*Popup, QStringLiteral("Options")))
        Options->trigger();
    Popup->close();
    for (int I = 0; I < 30 && !M.AlarmWindow->isVisible(); ++I)
        QTest::qWait(500);
    if (!M.AlarmWindow->isVisible()) {
        Report << QStringLiteral("17-alarm: no alarm within 15 s");
        return;
    }
    if (const QListWidgetItem* Item = M.AlarmWindow->List()->currentItem())
        Report << QStringLiteral("17-alarm text: ") + Item->text();
    Shot(*M.AlarmWindow, QStringLiteral("17-alarm"));
}

const bool Registered = RegisterScene({120, "row popup, options and alarm", RunRowPopup});

} // namespace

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
#include <algorithm>
#include <cmath>

namespace {

QAction* Entry(QMenu& M, const QString& Caption)
{
    for (QAction* A : M.actions())
        if (A->text() == Caption)
            return A;
    return nullptr;
}

// The shown channel whose value moved most between its last two samples.
TQKDevCompMonitoring* MovingChannel(TfoMain& M)
{
    TQKDevCompMonitoring* Best = nullptr;
    double Moved = -1;
    for (TQKDevCompMonitoring* C : M.Device().Channels) {
        const int N = C->Values.Count();
        if (!C->Visible || !C->IsRow || N < 2)
            continue;
        const double D = std::abs(C->Values[N - 1].Value - C->Values[N - 2].Value);
        if (D > Moved) {
            Best = C;
            Moved = D;
        }
    }
    return Best;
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
    TQKDevCompMonitoring* C = MovingChannel(M);
    auto* Rows = qobject_cast<TQKRowPanel*>(M.ComponentsWindow->RowPanel());
    if (!C || !Rows) {
        Report << QStringLiteral("no channel row: row popup skipped");
        return;
    }
    // Through the window, as the window system delivers a click: only
    // there does a right press become the context-menu event.
    QWidget* Window = Rows->window();
    QTest::mouseClick(Window->windowHandle(), Qt::RightButton, {},
                      Rows->mapTo(Window, C->BoundsRect().center()));
    QTest::qWait(SettleMs);
    QMenu* Popup = Rows->PopupMenu();
    if (!Popup) {
        Report << QStringLiteral("15-row-popup: no menu came");
        return;
    }
    Shot(*Popup, QStringLiteral("15-row-popup"));

    // Limits half a step either side of the last value when OK is pressed:
    // the next sample moving as the last one did crosses one of them.
    OnNextModal(QStringLiteral("16-channel-options"), [C](QWidget& W) {
        auto* O = qobject_cast<TQKfoOptions*>(&W);
        if (!O)
            return;
        const int N = C->Values.Count();
        const double V = C->Values[N - 1].Value;
        const double Step = std::max(std::abs(V - C->Values[N - 2].Value) / 2, std::pow(10.0, -C->Decimals));
        O->cbDoAlarmMax->setChecked(true);
        O->edAlarmMax->SetAsDouble(V + Step);
        O->cbDoAlarmMin->setChecked(true);
        O->edAlarmMin->SetAsDouble(V - Step);
        Shot(*O, QStringLiteral("16-channel-options-limits"));
        for (QPushButton* B : O->findChildren<QPushButton*>())
            if (B->text() == QStringLiteral("OK"))
                B->click();
    });
    // The entry clicked in the menu: the menu closes, then the dialog opens.
    QAction* Options = Entry(*Popup, QStringLiteral("Options"));
    if (!Options || !Popup->windowHandle()) {
        Report << QStringLiteral("15-row-popup: no \"Options\" entry");
        Popup->close();
        return;
    }
    QTest::mouseClick(Popup->windowHandle(), Qt::LeftButton, {}, Popup->actionGeometry(Options).center());
    for (int I = 0; I < 30 && !M.AlarmWindow->isVisible(); ++I)
        QTest::qWait(500);
    if (!M.AlarmWindow->isVisible()) {
        Report << QStringLiteral("17-alarm: no alarm within 15 s");
        return;
    }
    QTest::qWait(SettleMs);
    QListWidget* List = M.AlarmWindow->List();
    if (const QListWidgetItem* Item = List->currentItem()) {
        const bool Fits = List->fontMetrics().horizontalAdvance(Item->text()) <= List->viewport()->width();
        Report << QStringLiteral("17-alarm text: ") + Item->text() +
                      (Fits ? QStringLiteral(" (whole)") : QStringLiteral(" (cut)"));
    }
    Shot(*M.AlarmWindow, QStringLiteral("17-alarm"));
}

const bool Registered = RegisterScene({120, "row popup, options and alarm", RunRowPopup});

} // namespace

// The data memory of the recording CTD in controlling mode: its files, the
// question before a read of the whole memory, and the dialog during the read
// with its progress bar and "Cancel", which then stops the read.

#include "ShotSupport.h"

#include "comp/QKDevComp.h"
#include "interfaces/QKForm.h"
#include "main/QKMainDevice.h"
#include "main/unMain.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

void RunMemoryReadout(TfoMain& M)
{
    QAction* Sim = nullptr;
    for (QAction* A : M.mmSimulations->actions())
        if (A->text().startsWith(QStringLiteral("WLM")))
            Sim = A;
    if (!Sim) {
        Report << QStringLiteral("no recording CTD simulation: memory read-out skipped");
        return;
    }
    Sim->trigger();
    QTest::qWait(3000);
    M.acControllingMode->trigger();
    QTest::qWait(SettleMs);
    TQKDevComp* Memory = M.Device().FindComponent(118);
    if (!Memory) {
        Report << QStringLiteral("no memory component");
        return;
    }
    Memory->OpenControllingForm();
    QPointer<QWidget> D = dynamic_cast<QWidget*>(Memory->ControllingForm);
    auto* List = D ? D->findChild<QTreeWidget*>(QStringLiteral("lvDir")) : nullptr;
    auto* Read = D ? D->findChild<QPushButton*>(QStringLiteral("buReadData")) : nullptr;
    auto* Progress = D ? D->findChild<QProgressBar*>(QStringLiteral("pb1")) : nullptr;
    if (!List || !Read || !Progress) {
        Report << QStringLiteral("no memory dialog");
        return;
    }
    QTest::qWaitFor([&] { return List->topLevelItemCount() > 0; }, 10000);
    Shot(*D, QStringLiteral("46-memory-dialog"));
    Report << QStringLiteral("memory files listed: %1").arg(List->topLevelItemCount());

    // The picture is taken inside the read, between two blocks; "Cancel" then ends it.
    QTimer During;
    bool Taken = false;
    QObject::connect(&During, &QTimer::timeout, [&] {
        // Only once the bar shows the read's own range.
        if (Taken || !D || Read->text() != QStringLiteral("Cancel") || Progress->maximum() <= 1 ||
            Progress->value() < Progress->maximum() / 3)
            return;
        Taken = true;
        Shot(*D, QStringLiteral("48-memory-reading"));
        Read->click();
    });
    During.start(20);
    OnNextModal(QStringLiteral("47-read-memory-question"), [](QWidget& W) {
        if (auto* B = qobject_cast<QMessageBox*>(&W))
            B->button(QMessageBox::Yes)->click();
    });
    Read->click();
    During.stop();
    Report << (Taken ? QStringLiteral("memory read cancelled; button: ") + Read->text()
                     : QStringLiteral("memory read ended before its picture"));

    if (auto* ReadChecked = D->findChild<QPushButton*>(QStringLiteral("buReadChecked"))) {
        ReadChecked->click();
        Shot(*D, QStringLiteral("49-memory-files-saved"));
    }

    StopSessionAnswering(M, QStringLiteral("50-stop-question"), TAfterStop::KeepFile);
}

const bool Registered = RegisterScene({460, "memory read-out", RunMemoryReadout});

} // namespace

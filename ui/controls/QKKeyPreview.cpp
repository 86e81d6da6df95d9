#include "controls/QKKeyPreview.h"

#include <QApplication>
#include <QKeyEvent>

TQKKeyPreview::TQKKeyPreview(QWidget* Window) : QObject(Window), FWindow(Window)
{
    qApp->installEventFilter(this);
}

bool TQKKeyPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    // Every new key press is announced by its shortcut check and ends with
    // its release: from then on a press is a new one.
    if (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyRelease) {
        FTaken = nullptr;
        return false;
    }
    if (Event->type() != QEvent::KeyPress || !OnKeyDown || !FWindow)
        return false;
    auto* W = qobject_cast<QWidget*>(Watched);
    if (!W || W->window() != FWindow)
        return false;
    // A key travels up the parents when a control ignores it; the window
    // takes it once, at its first stop. The handler may move the focus (a
    // dialog it shows), so the press it took is remembered, not found again.
    if (Event == FTaken && FTakenAt && W->isAncestorOf(FTakenAt))
        return false;
    QWidget* Focus = QApplication::focusWidget();
    QWidget* First = Focus && Focus->window() == FWindow ? Focus : FWindow.data();
    if (W != First)
        return false;
    auto* K = static_cast<QKeyEvent*>(Event);
    FTaken = Event;
    FTakenAt = W;
    OnKeyDown(K->key(), K->modifiers());
    FTaken = Event;
    FTakenAt = W;
    return false;
}

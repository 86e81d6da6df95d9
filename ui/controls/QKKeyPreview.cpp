#include "controls/QKKeyPreview.h"

#include <QApplication>
#include <QKeyEvent>

TQKKeyPreview::TQKKeyPreview(QWidget* Window) : QObject(Window), FWindow(Window)
{
    qApp->installEventFilter(this);
}

bool TQKKeyPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress || !OnKeyDown || !FWindow)
        return false;
    auto* W = qobject_cast<QWidget*>(Watched);
    if (!W || W->window() != FWindow)
        return false;
    // A key travels up the parents when a control ignores it; the window
    // takes it once, at its first stop.
    QWidget* Focus = QApplication::focusWidget();
    QWidget* First = Focus && Focus->window() == FWindow ? Focus : FWindow.data();
    if (W != First)
        return false;
    auto* K = static_cast<QKeyEvent*>(Event);
    OnKeyDown(K->key(), K->modifiers());
    return false;
}

#pragma once
// A window sees every key pressed in it before its controls do: the key goes
// to OnKeyDown and then on to the control that has the focus.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class TQKKeyPreview : public QObject
{
    Q_OBJECT

  public:
    using TKeyHandler = std::function<void(int Key, Qt::KeyboardModifiers Shift)>;

    // Watches the keys of Window (and its children); lives as its child.
    explicit TQKKeyPreview(QWidget* Window);

    TKeyHandler OnKeyDown;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    QPointer<QWidget> FWindow;
    // The press this window took and where; only compared, never read.
    const QEvent* FTaken = nullptr;
    QPointer<QWidget> FTakenAt;
};

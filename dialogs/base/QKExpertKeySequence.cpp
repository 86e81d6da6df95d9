#include "base/QKExpertKeySequence.h"

#include "controls/QKKeyPreview.h"

#include <QMessageBox>
#include <QWidget>

const QString TQKExpertKeySequence::ExpertMessage = QStringLiteral(
    "Expert functions enabled!\r\n\r\nThey facilitate actions of the instrument that\r\nshall only be "
    "performed by users with expert knowledge!\r\n\r\nMisuse can lead to considerable mechanical damages!");

TQKExpertKeySequence::TQKExpertKeySequence(QWidget* Window, int FirstKey, int SecondKey)
    : QObject(Window), FKeys{FirstKey, SecondKey}
{
    FTimer.setInterval(WindowMs);
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { TimerTimer(); });
    FPreview = new TQKKeyPreview(Window);
    FPreview->OnKeyDown = [this](int Key, Qt::KeyboardModifiers Shift) { KeyDown(Key, Shift); };
    ShowMessage = [Window](const QString& Text) {
        QMessageBox::warning(Window, Window ? Window->windowTitle() : QString(), Text);
    };
}

void TQKExpertKeySequence::KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    const Qt::KeyboardModifiers Held =
        Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (Held != Qt::ControlModifier || Key != FKeys[size_t(FIndex)])
        return;
    // A full window starts with every matching key.
    FTimer.start();
    if (++FIndex < int(FKeys.size()))
        return;
    FIndex = 0;
    FTimer.stop();
    FExpertMode = true;
    if (OnExpertMode)
        OnExpertMode();
    if (ShowMessage)
        ShowMessage(ExpertMessage);
}

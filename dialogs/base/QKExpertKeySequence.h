#pragma once
// The hidden expert mode of the motor and sampler dialogs: two letter keys
// pressed in order with Ctrl alone held, the second within a second of the
// first, switch it on for the life of the dialog and warn the operator.

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

class QWidget;
class TQKKeyPreview;

class TQKExpertKeySequence : public QObject
{
    Q_OBJECT

  public:
    static constexpr int WindowMs = 1000;
    static const QString ExpertMessage;

    // Watches the keys of Window (the dialog); lives as its child.
    TQKExpertKeySequence(QWidget* Window, int FirstKey, int SecondKey);

    // The dialog switches its expert controls when the sequence completes.
    std::function<void()> OnExpertMode;
    // Shows the warning; tests replace it.
    std::function<void(const QString& Text)> ShowMessage;

    bool ExpertMode() const { return FExpertMode; }
    int ExpertKeyIndex() const { return FIndex; }
    const QTimer& Timer() const { return FTimer; }

    // FormKeyDown and Timer1Timer of the dialog.
    void KeyDown(int Key, Qt::KeyboardModifiers Shift);
    void TimerTimer() { FIndex = 0; }

  private:
    std::array<int, 2> FKeys{};
    int FIndex = 0;
    bool FExpertMode = false;
    QTimer FTimer;
    TQKKeyPreview* FPreview = nullptr;
};

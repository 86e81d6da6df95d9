#pragma once
// The alarm window: one line per alarm, the newest marked; it grows with the
// list up to eight lines and then scrolls, keeping its centre in place.

#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;
class QSoundEffect;
class QWidget;

class TQKfoAlarm : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int ItemHeight = 34;
    static constexpr int BaseClientHeight = 69;
    static constexpr int MaxGrowingLines = 8;
    static constexpr int MaxClientHeight = 341;
    static constexpr int BottomPanelHeight = 31;
    static constexpr int InitialWidth = 520;

    // SoundFile: "Alarm.wav" of the data folder; silent when missing or
    // without an audio device.
    explicit TQKfoAlarm(const QString& SoundFile, QWidget* Owner = nullptr);

    // The client height for a list of Lines lines.
    static int ClientHeightFor(int Lines);

    // Plays the alarm sound, appends Text as the newest line and shows the window.
    void Alarm(const QString& Text);
    // Hides the window and empties its list (a new session starts without alarms).
    void ClearAlarms();

    QListWidget* List() const { return FList; }

    // Starts the found sound file without waiting; by default through the
    // audio output, replaceable where no one listens (tests).
    std::function<void(const QString& File)> PlayFile;

  protected:
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

  private:
    void PlaySound();
    void PlayEffect(const QString& File);
    void CentreButton();
    void CentreOnScreen();
    // Wide enough for Text, as far as the screen allows; the centre stays.
    void FitWidth(const QString& Text);

    QString FSoundFile;
    QSoundEffect* FSound = nullptr;
    QListWidget* FList = nullptr;
    QWidget* FBottom = nullptr;
    QPushButton* FClose = nullptr;
};

#pragma once
// The debug window (program started with "-DEBUG"): every frame sent and
// received and every error as a line; a payload typed as decimal bytes can
// be sent.

#include "interfaces/QKDeviceUi.h"

#include <QByteArray>
#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;

class TQKfoDebug : public QWidget, public TQKDebugSink
{
    Q_OBJECT

  public:
    static constexpr int WindowWidth = 425;
    static constexpr int WindowTop = 100;
    static constexpr int BottomAllowance = 28;
    // A day of frames fits; older lines are dropped.
    static constexpr int MaxLines = 100000;

    explicit TQKfoDebug(QWidget* Owner = nullptr);

    // At the right edge of the screen's area Screen, below the top.
    void PlaceAtRightEdge(const QRect& Screen);

    // --- TQKDebugSink ---
    void AddDebugLine(const QString& Line) override;
    void ShowRefusal(const QString& Text) override;

    // The typed text goes here ("Send"): the device's checked SendTypedFrame.
    std::function<void(const QString& Text)> OnSend;

    QListWidget* Lines() const { return FLines; }
    QLineEdit* Edit() const { return FEdit; }
    // Writes every line to FileName, CR LF after each; false when it failed.
    bool SaveLines(const QString& FileName) const;

    void ClearText();
    void Send();

  private:
    void SaveToFile();

    QListWidget* FLines = nullptr;
    QLineEdit* FEdit = nullptr;
    bool FScrollPending = false;
};

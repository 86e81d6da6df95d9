#pragma once
// SIGTERM, SIGHUP and SIGINT (logout, shutdown, a closed terminal) end the
// program the way closing the main window does, without its questions. The
// handler only writes a byte to a socket pair; the event loop does the rest.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TQKEndSignals : public QObject
{
  public:
    // OnSignal runs in the GUI thread, once per signal received.
    explicit TQKEndSignals(std::function<void()> OnSignal, QObject* Parent = nullptr);
    ~TQKEndSignals() override;
    TQKEndSignals(const TQKEndSignals&) = delete;
    TQKEndSignals& operator=(const TQKEndSignals&) = delete;

    bool Installed() const { return FInstalled; }

  private:
    void Received();
    std::function<void()> FOnSignal;
    QSocketNotifier* FNotifier = nullptr;
    bool FInstalled = false;
};

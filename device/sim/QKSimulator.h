#pragma once
// The instrument simulator: stands in for the serial link and the instrument
// behind it. Commands go in through Send; every reply and data frame comes
// back, on the thread that owns the simulator, through OnRxData (and
// OnRxChar + Receive).

#include "sim/QKSimCore.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class TQKSimThread;

class TQKSim : public QObject
{
    Q_OBJECT
  public:
    explicit TQKSim(QObject* Owner = nullptr);
    // Switches the simulator off first: its thread uses it.
    ~TQKSim() override;

    QString SimFile() const { return FSimFile; }
    // Stores the name; an active simulator is stopped first; an existing file
    // is loaded at once. True when the file was loaded.
    bool SetSimFile(const QString& FileName);
    // Loads a simulation file; false and a message (LoadMessage) when it
    // cannot be read or is malformed, and what was loaded before stays.
    bool LoadSimFile(const QString& FileName);
    QString LoadMessage() const { return FLoadMessage; }

    bool Active() const { return FActive; }
    void SetActive(bool Value);

    // Hands one framed command to the simulator; returns at once with the
    // frame's length. The reply follows through OnRxData.
    int Send(const QByteArray& Frame);
    void ReceiveCommand(const QByteArray& Frame) { Send(Frame); }
    // The last reply or data frame while active, else empty.
    void Receive(QByteArray& Reply) const;

    // Bytes of every reply and data frame, called on the owner's thread.
    std::function<void(const QByteArray&)> OnRxData;
    // Called after OnRxData with 0, as the serial link's event is.
    std::function<void(quint32 C2)> OnRxChar;

    // The simulated instrument; only touch it while the simulator is inactive.
    TQKSimCore& Core() { return FCore; }

    // --- used by the simulator thread ---
    // Takes the waiting command out of the buffer.
    bool TakeCommand(QByteArray& Frame);
    bool CommandPending() const { return FCommandPending.load(std::memory_order_acquire); }
    // Queues Frame for delivery on the owner's thread; never waits for it.
    void Deliver(const QByteArray& Frame);

  private:
    QString FSimFile;
    QString FLoadMessage;
    bool FActive = false;
    TQKSimCore FCore;
    std::unique_ptr<TQKSimThread> FThread;
    // the command channel between the owner's thread and the simulator thread
    QMutex FCommandLock;
    QByteArray FCommandBuffer;
    std::atomic<bool> FCommandPending{false};
    QByteArray FReplyBuffer;
    // replies of a finished activation are dropped
    std::atomic<quint64> FRun{0};

    void DeliverNow(quint64 Run, const QByteArray& Frame);
};

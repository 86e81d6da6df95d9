#pragma once
// Fixtures for the device object's tests: a clock that advances when slept,
// a scripted instrument behind the link seam, recording LEDs and debug sink,
// and a device whose hooks record what they were asked to do.

#include "QKDevice.h"
#include "core/QKClock.h"
#include "core/QKFunctions.h"
#include "interfaces/QKDeviceUi.h"
#include "link/QKLink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <functional>
#include <vector>

// Time moves only when someone sleeps: a 1000 ms wait takes no real time.
class TTestClock : public TQKClock
{
  public:
    TTestClock() { TQKClock::SetInstance(this); }
    ~TTestClock() override { TQKClock::SetInstance(nullptr); }
    qint64 TickMs() const override { return Now.load(); }
    void SleepMs(int Ms) override
    {
        Now += Ms;
        if (OnSleep)
            OnSleep(Now.load());
    }
    std::atomic<qint64> Now{100000};
    std::function<void(qint64 Now)> OnSleep;
};

inline QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray B;
    for (int V : Values)
        B.append(static_cast<char>(V));
    return B;
}

// A reply frame from the deck unit: address 0, the code and its data.
inline QByteArray ReplyFrame(int Code, const QByteArray& Data = {})
{
    return BuildFrame(Bytes({0, 0, Code}) + Data);
}

// A data frame (code 19) with the payload given (status, battery, raw data).
inline QByteArray DataFrame(const QByteArray& Payload)
{
    return BuildFrame(Bytes({0, 0, 19}) + Payload);
}

inline QByteArray WithBadChecksum(QByteArray Frame)
{
    Frame[Frame.size() - 1] = static_cast<char>(Frame.at(Frame.size() - 1) + 1);
    return Frame;
}

inline quint8 FrameCodeOf(const QByteArray& Frame)
{
    return Frame.size() > 3 ? static_cast<quint8>(Frame.at(3)) : 255;
}

class TTestDevice;

// The instrument on the other end of the link. Each frame sent is answered by
// the script with a list of reads; each read reaches the device later, as a
// separate arrival, while it waits.
class TScriptedInstrument : public TQKLink
{
  public:
    using TScript = std::function<std::vector<QByteArray>(const QByteArray& Frame)>;

    explicit TScriptedInstrument(TQKDevice& Device) : FDevice(Device) {}

    bool LinkOpen() const override { return Open; }
    void Send(const QByteArray& Frame) override
    {
        if (!Open)
            return;
        Sent.push_back(Frame);
        SentAt.push_back(TQKClock::Instance().TickMs());
        if (Script)
            for (const QByteArray& Read : Script(Frame))
                Deliver(Read);
    }
    QByteArray Receive() override { return std::exchange(FCurrent, QByteArray()); }

    // One read arriving later (queued to the event loop).
    void Deliver(const QByteArray& Read)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, Read] {
                FCurrent = Read;
                FDevice.SerialDataReceived();
            },
            Qt::QueuedConnection);
    }
    // One read arriving now.
    void DeliverNow(const QByteArray& Read)
    {
        FCurrent = Read;
        FDevice.SerialDataReceived();
    }

    int SentWithCode(int Code) const
    {
        int N = 0;
        for (const QByteArray& F : Sent)
            N += FrameCodeOf(F) == Code;
        return N;
    }

    bool Open = true;
    TScript Script;
    std::vector<QByteArray> Sent;
    std::vector<qint64> SentAt;

  private:
    TQKDevice& FDevice;
    QByteArray FCurrent;
};

class TRecordingLed : public TQKLedIndicator
{
  public:
    void Flash() override { ++Flashes; }
    void SetState(bool On) override { On ? ++TurnedOn : ++TurnedOff; }
    int Flashes = 0;
    int TurnedOn = 0;
    int TurnedOff = 0;
};

class TRecordingSink : public TQKDebugSink
{
  public:
    void AddDebugLine(const QString& Line) override { Lines.push_back(Line); }
    void ShowRefusal(const QString& Text) override { Refusals.push_back(Text); }
    // Lines whose text (after the time and two blanks) starts with Prefix.
    int Count(const QString& Prefix) const
    {
        int N = 0;
        for (const QString& L : Lines)
            N += L.mid(14).startsWith(Prefix);
        return N;
    }
    std::vector<QString> Lines;
    std::vector<QString> Refusals;
};

// The comments with the new comments counted instead of edited.
class TCountingComments : public TQKDeviceComments
{
  public:
    TCountingComments(TQKDevice& Device, int& Count) : TQKDeviceComments(Device), FCount(Count) {}
    void NewComment() override { ++FCount; }

  private:
    int& FCount;
};

class TTestDevice : public TQKDevice
{
  public:
    void SerialTransmitError(const QByteArray& Frame) override { TransmitErrors.push_back(Frame); }
    void FlushLog() override { ++Flushes; }
    bool LogOpen() const override { return LogIsOpen; }
    QByteArray ReplayReply(const QByteArray& Payload) override
    {
        ReplayAsked.push_back(Payload);
        return StoredReply;
    }
    void ProcessDataFrame(const QByteArray& Payload) override
    {
        Processed.push_back(Payload);
        if (OnProcess)
            OnProcess(Payload);
    }
    TTestDevice() { SetComments(std::make_unique<TCountingComments>(*this, Comments)); }
    // Comments names the count of new comments here.
    TQKDeviceComments& DeviceComments() { return TQKDevice::Comments(); }
    void ConnectUntilConfigured() override { ++Reconnects; }

    std::vector<QByteArray> TransmitErrors;
    std::vector<QByteArray> ReplayAsked;
    std::vector<QByteArray> Processed;
    std::function<void(const QByteArray&)> OnProcess;
    QByteArray StoredReply;
    bool LogIsOpen = false;
    int Flushes = 0;
    int Comments = 0;
    int Reconnects = 0;
};

// Handles every event already queued (the scripted reads, posted messages).
inline void DrainEvents()
{
    for (int I = 0; I < 5; ++I)
        QCoreApplication::processEvents();
}

#include "link/QKMessRxCheckThread.h"

#include "core/QKClock.h"
#include "link/QKDeviceMessages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>

TQKMessRxCheckThread::TQKMessRxCheckThread(int IntervalMs, QObject* Window)
    : CheckTicks(CheckTicksFor(IntervalMs)), FWindow(Window)
{
}

TQKMessRxCheckThread::~TQKMessRxCheckThread()
{
    TerminateAndWait();
}

quint16 TQKMessRxCheckThread::CheckTicksFor(int IntervalMs)
{
    return IntervalMs > TickMs ? static_cast<quint16>(IntervalMs / TickMs + 9) : 0;
}

void TQKMessRxCheckThread::Start()
{
    if (FThread.joinable())
        return;
    FFinished.store(false);
    FThread = std::thread([this] { Execute(); });
}

void TQKMessRxCheckThread::TerminateAndWait()
{
    Terminate();
    if (!FThread.joinable())
        return;
    while (!Finished()) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FThread.join();
}

bool TQKMessRxCheckThread::RunPeriod()
{
    for (int Tick = 0; Tick <= CheckTicks; ++Tick) {
        if (Terminated())
            return false;
        while (Suspended()) {
            SleepTick();
            if (Terminated())
                return false;
        }
        SendMessage(WM_PROCESS_DATA);
        SleepTick();
        if (Terminated())
            return false;
    }
    if (!DataSeen.load())
        SendMessage(WM_DATA_MISSING);
    DataSeen.store(false);
    return !Terminated();
}

void TQKMessRxCheckThread::SendMessage(int Message)
{
    // The check inside runs in the GUI thread: once terminated, nothing is
    // handled any more, even a send already queued.
    QMetaObject::invokeMethod(
        FWindow,
        [this, Message] {
            if (Terminated())
                return;
            QEvent E(DeviceEventType(Message));
            QCoreApplication::sendEvent(FWindow, &E);
        },
        Qt::BlockingQueuedConnection);
}

void TQKMessRxCheckThread::SleepTick()
{
    TQKClock::Instance().SleepMs(TickMs);
}

void TQKMessRxCheckThread::Execute()
{
    while (RunPeriod()) {
    }
    FFinished.store(true);
}

#include "sim/QKSimulator.h"

#include "sim/QKSimFileReader.h"
#include "sim/QKSimThread.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>

TQKSim::TQKSim(QObject* Owner) : QObject(Owner) {}

TQKSim::~TQKSim()
{
    SetActive(false);
}

bool TQKSim::SetSimFile(const QString& FileName)
{
    // the thread must not see the configuration change under it
    SetActive(false);
    FSimFile = FileName;
    if (!QFileInfo::exists(FileName)) {
        FLoadMessage = "The simulation file " + FileName + " does not exist.";
        return false;
    }
    return LoadSimFile(FileName);
}

bool TQKSim::LoadSimFile(const QString& FileName)
{
    SetActive(false);
    TQKSimConfig Config;
    if (!LoadSimFileFromPath(FileName, Config, FLoadMessage))
        return false;
    FCore.ApplyConfig(Config, NowDateTime());
    return true;
}

void TQKSim::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    if (Value) {
        ++FRun;
        {
            QMutexLocker Lock(&FCommandLock);
            FCommandBuffer.clear();
            FCommandPending.store(false, std::memory_order_release);
        }
        FActive = true;
        FThread = std::make_unique<TQKSimThread>(*this);
        FThread->start(QThread::HighestPriority);
    } else {
        FThread->requestInterruption();
        FThread->wait();
        FThread.reset();
        ++FRun;
        FActive = false;
    }
}

int TQKSim::Send(const QByteArray& Frame)
{
    if (FActive) {
        QMutexLocker Lock(&FCommandLock);
        FCommandBuffer = Frame;
        FCommandPending.store(true, std::memory_order_release);
    }
    return static_cast<int>(Frame.size());
}

bool TQKSim::TakeCommand(QByteArray& Frame)
{
    QMutexLocker Lock(&FCommandLock);
    if (!FCommandPending.load(std::memory_order_acquire))
        return false;
    // taken out before the reply goes back, so the next command is never wiped
    Frame = FCommandBuffer;
    FCommandBuffer.clear();
    FCommandPending.store(false, std::memory_order_release);
    return true;
}

void TQKSim::Receive(QByteArray& Reply) const
{
    Reply = FActive ? FReplyBuffer : QByteArray();
}

void TQKSim::Deliver(const QByteArray& Frame)
{
    const quint64 Run = FRun.load();
    QMetaObject::invokeMethod(
        this, [this, Run, Frame] { DeliverNow(Run, Frame); }, Qt::QueuedConnection);
}

void TQKSim::DeliverNow(quint64 Run, const QByteArray& Frame)
{
    if (!FActive || Run != FRun.load())
        return;
    FReplyBuffer = Frame;
    if (OnRxData)
        OnRxData(Frame);
    if (OnRxChar)
        OnRxChar(0);
}

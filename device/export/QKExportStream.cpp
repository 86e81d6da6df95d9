/*
 * Paces a replay against the export that reads its samples, through marks and flags under one
 * mutex and one condition variable. The export calls WaitFor before it reads a stretch and Written
 * after it, while the replay raises the final mark by Publish or Follow. Follow also forgets the
 * records that are done with and holds the replay when it runs too far ahead. Abort makes a
 * waiting WaitFor return false, and Ended frees a replay held in Follow or waiting for the start.
 */
#include "export/QKExportStream.h"

#include "QKDevice.h"
#include "QKReplayFollower.h"
#include "comp/QKDevCompMonitoring.h"
#include "export/QKOrderedBlocks.h"

#include <chrono>

TQKExportStream::TQKExportStream(TQKDevice& Device, int Samples, std::vector<TQKExportComment> Comments)
    : FDevice(Device), FSamples(Samples), FComments(std::move(Comments))
{
}

void TQKExportStream::Publish(int FinalBelow)
{
    {
        const std::lock_guard<std::mutex> Lock(FLock);
        if (FinalBelow <= FFinal)
            return;
        FFinal = FinalBelow;
    }
    FChanged.notify_all();
}

void TQKExportStream::Follow(const TQKReplayProgress& Progress)
{
    // The calibration tells no one of its steps: while held, it is looked at again now and then.
    constexpr auto LookAgain = std::chrono::milliseconds(1);
    std::unique_lock<std::mutex> Lock(FLock);
    for (;;) {
        const int Final = Progress.FinalBelow();
        if (Final > FFinal) {
            FFinal = Final;
            FChanged.notify_all();
        }
        // What the export read for the last time, once final; everything, once the export is over.
        const int Forget = FEnded ? FFinal : std::min(FFinal, FWritten);
        if (Forget > FForgotten) {
            FForgotten = Forget;
            // The lock is dropped so that the export can go on while records are forgotten; the
            // marks may move meanwhile, so the test below reads them afresh.
            Lock.unlock();
            FDevice.ForgetReplayedRecords(Forget);
            Lock.lock();
        }
        const int Published = Progress.Published();
        // With 200000 published and 50000 written the lead of 150000 exceeds the window of 131072,
        // so the replay is held, unless the export waits for samples beyond 200000.
        if (FAborted || FEnded || Published - FWritten <= Window || FWanted > Published)
            return;
        FChanged.wait_for(Lock, LookAgain);
    }
}

void TQKExportStream::Abort()
{
    {
        const std::lock_guard<std::mutex> Lock(FLock);
        FAborted = true;
    }
    FChanged.notify_all();
}

bool TQKExportStream::Aborted() const
{
    const std::lock_guard<std::mutex> Lock(FLock);
    return FAborted;
}

void TQKExportStream::WaitUntilStarted()
{
    std::unique_lock<std::mutex> Lock(FLock);
    FChanged.wait(Lock, [this] { return FStarted; });
}

bool TQKExportStream::WaitFor(int Below)
{
    std::unique_lock<std::mutex> Lock(FLock);
    if (!FStarted) {
        FStarted = true;
        FChanged.notify_all();
    }
    if (Below > FWanted) {
        FWanted = Below;
        FChanged.notify_all();
    }
    FChanged.wait(Lock, [&] { return FAborted || FFinal >= Below; });
    return !FAborted;
}

void TQKExportStream::Written(int Below)
{
    {
        const std::lock_guard<std::mutex> Lock(FLock);
        FWritten = std::max(FWritten, Below);
    }
    FChanged.notify_all();
}

bool TQKExportStream::BlocksWritten(int First, int Last, int Blocks)
{
    if (Aborted())
        return false;
    // The product is taken in 64 bits against overflow, and the cap at Last + 1 covers a shorter
    // last block.
    Written(int(std::min<qint64>(qint64(Last) + 1, First + qint64(Blocks) * OrderedBlockLines)));
    return true;
}

void TQKExportStream::Ended()
{
    {
        const std::lock_guard<std::mutex> Lock(FLock);
        FStarted = FEnded = true;
    }
    FChanged.notify_all();
}

const TMessData* ExportSample(const TQKDevCompMonitoring& Channel, int Sample, const TQKExportStream* Stream)
{
    if (!Stream)
        return ExportSample(Channel, Sample);
    if (Sample < 1 || Sample > Stream->Samples())
        return nullptr;
    const TMessData& D = Channel.Values.Record(Sample);
    return D.Gap ? nullptr : &D;
}

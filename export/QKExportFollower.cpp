#include "QKExportFollower.h"

#include "QKDevice.h"
#include "QKDeviceComments.h"
#include "files/QKCommentsFile.h"
#include "files/QKLogNames.h"
#include "files/QKLogReader.h"

#include <QFileInfo>

#include <limits>

TQKExportFollower::TQKExportFollower(int Samples, TWrite Write) : FSamples(Samples), FWrite(std::move(Write)) {}

TQKExportFollower::~TQKExportFollower()
{
    if (FStream)
        FStream->Abort();
    Join();
}

bool TQKExportFollower::Begin(TQKDevice& Device)
{
    if (FSamples < 0 || FStream)
        return false;
    // The position columns come from the track, loaded once the whole session is known.
    if (QFileInfo::exists(Device.LogFolder + Device.LogFileName + QLatin1String(QKLogNames::GPSTrackExt)))
        return false;
    FDevice = &Device;
    // The comments as the open loads them once the frames are in.
    TQKCommentsFile Comments;
    Comments.SetFileName(Device.Comments().CommentsFileName());
    Comments.SetSessionStart(Device.SessionStart);
    Comments.LoadComments();
    FStream = std::make_unique<TQKExportStream>(Device, FSamples,
                                                SessionComments(Comments, Comments.FileName()));
    try {
        FThread = std::thread([this] {
            FSucceeded = FWrite(*FStream, FError);
            FStream->Ended();
        });
    } catch (const std::system_error&) {
        FStream.reset();
        return false;
    }
    // The export reads the device's configuration before the replay goes on.
    FStream->WaitUntilStarted();
    return true;
}

void TQKExportFollower::Final(const TQKReplayProgress& Progress)
{
    FStream->Follow(Progress);
}

void TQKExportFollower::End()
{
    // Nothing past the count may be read: a replay that gave other samples is exported again.
    FDiffered = FDevice->SampleCount != FSamples;
    if (FDiffered)
        FStream->Abort();
    else
        FStream->Publish(std::numeric_limits<int>::max());
    Join();
}

void TQKExportFollower::Join()
{
    if (FThread.joinable())
        FThread.join();
}

TQKExportFollower::TResult TQKExportFollower::Result(const TQKDevice& Device) const
{
    if (!FStream)
        return TResult::NotFollowed;
    if (FDiffered || FStream->Comments() != SessionComments(Device))
        return TResult::Again;
    return FSucceeded ? TResult::Written : TResult::Failed;
}

int CountedSamples(const QString& LogFile)
{
    TQKLogReader Reader;
    if (!Reader.Open(LogFile) || !Reader.IsLog())
        return -1;
    const qint64 Samples = Reader.ReplayLog(nullptr, nullptr).SampleCount();
    return Samples <= std::numeric_limits<int>::max() / 2 ? int(Samples) : -1;
}

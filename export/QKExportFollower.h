#pragma once
// Writes a long log's export while the log is replayed, on a thread of its
// own beside the replay: the samples are written as they become final and
// their records forgotten, so the memory a conversion takes does not grow
// with the log. The export is only kept when the replay gave what the file's
// records counted, with the comments the window shows.

#include "QKReplayFollower.h"
#include "export/QKExportStream.h"

#include <QString>
#include <functional>
#include <memory>
#include <thread>

class TQKExportFollower final : public TQKReplayFollower
{
  public:
    // Writes the export of the stream's session; false with Error set on failure.
    using TWrite = std::function<bool(TQKExportStream& Stream, QString& Error)>;
    // Samples: what the log's records count (CountedSamples).
    TQKExportFollower(int Samples, TWrite Write);
    ~TQKExportFollower() override;

    bool Begin(TQKDevice& Device) override;
    void Final(const TQKReplayProgress& Progress) override;
    void End() override;

    enum class TResult
    {
        NotFollowed, // the replay kept every record: export as usual
        Again,       // the replay differed from the count: export again from a whole replay
        Written,
        Failed, // Error says why
    };
    // Once the log is open.
    TResult Result(const TQKDevice& Device) const;
    const QString& Error() const { return FError; }

  private:
    void Join();

    const int FSamples;
    TWrite FWrite;
    TQKDevice* FDevice = nullptr;
    std::unique_ptr<TQKExportStream> FStream;
    std::thread FThread;
    bool FSucceeded = false, FDiffered = false;
    QString FError;
};

// The samples a log's replay gives, as its records count them; -1 when it cannot be read.
int CountedSamples(const QString& LogFile);

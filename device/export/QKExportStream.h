#pragma once
// A session handed to an export while its file is still replayed: the
// export learns the samples and comments up front, waits for the samples it
// is about to write to be final, and has their records forgotten once they
// are written, so a long file never lies in memory whole.

#include "export/QKExportSession.h"

#include <condition_variable>
#include <mutex>
#include <vector>

class TQKReplayProgress;

class TQKExportStream
{
  public:
    // Samples: the session's samples as the file's records count them.
    TQKExportStream(TQKDevice& Device, int Samples, std::vector<TQKExportComment> Comments);
    int Samples() const { return FSamples; }
    const std::vector<TQKExportComment>& Comments() const { return FComments; }

    // The replay's side: samples below FinalBelow are final; or the replay
    // ended otherwise than counted and nothing more comes.
    void Publish(int FinalBelow);
    // Publishes what Progress made final, forgets the final records the
    // export has done with (all, once it is over), and holds the replay
    // while it is far ahead of the writing, unless the export waits for
    // samples the calibration cannot reach without more records.
    void Follow(const TQKReplayProgress& Progress);
    // Samples the replay may be ahead of the writing.
    static constexpr int Window = 1 << 17;
    void Abort();
    // Until the export made all it needs of the device but the samples.
    void WaitUntilStarted();

    // The export's side: waits until the samples below Below are final;
    // false once aborted. The first call says the export has started.
    bool WaitFor(int Below);
    // The samples below Below are written (or lie before the stretch) and are never read again.
    void Written(int Below);
    // The same for the first Blocks ordered blocks (QKOrderedBlocks.h) of the
    // rows First..Last; false once aborted, which stops the writing.
    bool BlocksWritten(int First, int Last, int Blocks);
    // The export ended (written or failed): nobody waits for its start.
    void Ended();
    bool Aborted() const;

  private:
    TQKDevice& FDevice;
    const int FSamples;
    const std::vector<TQKExportComment> FComments;
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    int FFinal = 0;
    int FWanted = 0;  // the samples the export waits for
    int FWritten = 0;   // the samples written
    int FForgotten = 0; // the records forgotten
    bool FAborted = false, FStarted = false, FEnded = false;
};

// The sample's record of a channel, as ExportSample gives it; while
// streamed, read without the list's count, which the replay changes.
const TMessData* ExportSample(const TQKDevCompMonitoring& Channel, int Sample, const TQKExportStream* Stream);

#pragma once
// Calibrates the channels of a replayed file once its frames are decoded. A
// long file's channels run side by side, one thread each, as a pipeline: a
// channel goes only up to the sample every channel of the level before it
// has reached, so it reads final inputs; each channel takes its samples in
// their order, as the averaging needs them.

#include <atomic>
#include <thread>
#include <vector>

class TQKDevCompMonitoring;

class TQKReplayCalibration
{
  public:
    // Threads pay only for a long file.
    static constexpr int SamplesPerThread = 20000;
    // A channel hands on its calibrated samples in steps of this many.
    static constexpr int Step = 4096;

    // Levels: the channels by dependency level; From: each channel's first
    // sample to calibrate, in the order of Levels. Calibrates every sample
    // the channels hold from there on.
    static void Calibrate(const std::vector<std::vector<TQKDevCompMonitoring*>>& Levels,
                          const std::vector<int>& From);

  private:
    // A cache line each: a stage's thread writes its fields while the others read theirs.
    struct alignas(64) TStage
    {
        TQKDevCompMonitoring* Channel = nullptr;
        size_t Level = 0;
        int Next = 1;                // the next sample to calibrate
        std::atomic<int> Reached{0}; // calibrated below this sample
    };
    TQKReplayCalibration(const std::vector<std::vector<TQKDevCompMonitoring*>>& Levels,
                         const std::vector<int>& From);
    void Run(TStage& S);
    // Every stage of the level is calibrated below the result.
    int LevelReached(size_t Level) const;
    static void CalibrateUpTo(TStage& S, int End);
    void Wake();

    std::vector<TStage> FStages;     // level by level
    std::vector<size_t> FLevelStart; // index of each level's first stage, and the end
    std::atomic<unsigned> FEpoch{0}; // changes whenever a waiting stage may go on
};

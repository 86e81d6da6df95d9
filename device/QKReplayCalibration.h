#pragma once
// Calibrates the channels of a replayed file, each channel's samples in their
// order, as the averaging needs them, and every input final before it is
// read. Either once the frames are decoded (Calibrate): a long file's channels
// then run side by side, one thread each, as a pipeline, a channel going only
// up to the sample every channel of the level before it has reached. Or while
// the frames go in (Follow, Added, Finish): workers, as many as the
// processors leave beside the replay, then take any channel that is free a
// step at a time, up to the records the replay published and the level
// before it reached, and read no list's own count while it grows; a computed
// channel makes its own records, and every channel the chart's extremes of
// its list. Once the records are in, the caller's thread works beside them.

#include "QKReplayFollower.h"

#include <atomic>
#include <thread>
#include <vector>

class TQKDevCompMonitoring;
class TQKMessDataList;

class TQKReplayCalibration final : public TQKReplayProgress
{
  public:
    // Threads pay only for a long file.
    static constexpr int SamplesPerThread = 20000;
    // A channel hands on its calibrated samples in steps of this many; the
    // replay publishes its records in steps of as many.
    static constexpr int Step = 4096;

    // Levels: the channels by dependency level; From: each channel's first
    // sample to calibrate, in the order of Levels. Calibrates every sample
    // the channels hold from there on.
    static void Calibrate(const std::vector<std::vector<TQKDevCompMonitoring*>>& Levels,
                          const std::vector<int>& From);

    // Stamps: the replay's time stamps, a record each sample, the gaps
    // marked; with them, Follow lets the channels that are blank while the
    // calibration is deferred make their records themselves.
    TQKReplayCalibration(const std::vector<std::vector<TQKDevCompMonitoring*>>& Levels,
                         const std::vector<int>& From, const TQKMessDataList* Stamps = nullptr);
    // Starts the threads that calibrate the records as the caller adds them;
    // the caller then adds records only to the lists' ends, and changes
    // nothing else the channels' calibration reads, until Finish.
    // Expected: the records the lists will hold, as far as known.
    void Follow(int Expected = 0);
    // While following: C's records are made by its calibration, from the
    // time stamps; the caller adds none to its list (and reads none of it).
    bool MakesOwnRecords(const TQKDevCompMonitoring* C) const;
    // The caller has added records up to Count: a step on, what every list
    // holds is published.
    void Added(int Count)
    {
        if (Count >= FTellAt) {
            FTellAt = Count + Step;
            Publish();
        }
    }
    // While following: every channel is calibrated below the result (any thread).
    int FinalBelow() const override;
    // While following: the records the channels may be calibrated up to.
    int Published() const override { return FPublished.load(std::memory_order_acquire); }
    // While following, no chart's extremes are made: for a replay nothing
    // draws, whose records are forgotten once read.
    void SkipExtremes() { FExtremes = false; }
    // The records are in: the threads end, then every sample the channels
    // hold is calibrated as Calibrate does.
    void Finish();
    // Without Finish (the replay failed) the threads stop where they are.
    ~TQKReplayCalibration();
    TQKReplayCalibration(const TQKReplayCalibration&) = delete;
    TQKReplayCalibration& operator=(const TQKReplayCalibration&) = delete;

  private:
    // A cache line each: a stage's thread writes its fields while the others read theirs.
    struct alignas(64) TStage
    {
        TQKDevCompMonitoring* Channel = nullptr;
        size_t Level = 0;
        int Next = 1;                  // the next sample to calibrate
        int From = 1;                  // the first sample to calibrate
        std::atomic<int> Reached{0};   // calibrated below this sample
        bool MakesRecords = false;     // following: its thread appends its records
        int ExtremesEnd = 0;           // following: the list's extremes hold the records below this
        std::atomic<bool> Busy{false}; // following: a worker has it
    };
    void Run(TStage& S);
    // Following: the workers beside the replay, for the processors the process may use.
    static size_t Workers(size_t Processors);
    // A following worker's work: a step of each free stage whose inputs are
    // there, in level order, until every stage is done.
    void Work();
    // A step of S if its inputs are there; S is done once the records are in and it holds them all.
    bool TakeStep(TStage& S, bool Done, int Count);
    // Every stage of the level is calibrated below the result.
    int LevelReached(size_t Level) const;
    // The samples below the result may be calibrated in S: its level's inputs reached them.
    int InputsReached(const TStage& S, int Count) const;
    void CalibrateUpTo(TStage& S, int End) const;
    // A stage that makes its records: the blank ones up to End.
    void MakeRecordsUpTo(TStage& S, int End) const;
    void Wake();
    // The records every channel's list holds, and their publication.
    int HeldByAll() const;
    void Publish();
    // Ends the threads and lets the lists be read by their own counts again.
    void StopFollowing();
    void CalibrateRest();

    const TQKMessDataList* FStamps = nullptr;
    std::vector<TStage> FStages;     // level by level
    std::vector<size_t> FLevelStart; // index of each level's first stage, and the end
    std::atomic<unsigned> FEpoch{0}; // changes whenever a waiting stage may go on
    std::vector<std::thread> FThreads;
    bool FFollowing = false;
    bool FExtremes = true;
    int FExpected = 0;
    int FTellAt = 0;
    // Written only by the replay, a step at a time, read by every stage: a line of its own.
    alignas(64) std::atomic<int> FPublished{0};
    std::atomic<bool> FDone{false};
};

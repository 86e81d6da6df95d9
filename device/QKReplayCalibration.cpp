#include "QKReplayCalibration.h"

#include "comp/QKDevCompMonitoring.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <system_error>

TQKReplayCalibration::TQKReplayCalibration(const std::vector<std::vector<TQKDevCompMonitoring*>>& Levels,
                                           const std::vector<int>& From)
{
    size_t Count = 0;
    for (const std::vector<TQKDevCompMonitoring*>& Level : Levels)
        Count += Level.size();
    FStages = std::vector<TStage>(Count);
    size_t Index = 0;
    for (size_t L = 0; L < Levels.size(); ++L) {
        FLevelStart.push_back(Index);
        for (TQKDevCompMonitoring* C : Levels[L]) {
            TStage& S = FStages[Index];
            S.Channel = C;
            S.Level = L;
            S.Next = std::max(From[Index], 1);
            S.Reached.store(S.Next, std::memory_order_relaxed);
            ++Index;
        }
    }
    FLevelStart.push_back(Index);
}

void TQKReplayCalibration::CalibrateUpTo(TStage& S, int End)
{
    // Gaps are skipped as the frames skipped them. The sample in a local:
    // fewer writes to the shared stages.
    TQKDevCompMonitoring* C = S.Channel;
    int Sample = S.Next;
    for (; Sample < End; ++Sample)
        if (!C->Values[Sample].Gap)
            C->Calibrate(Sample);
    S.Next = Sample;
}

int TQKReplayCalibration::LevelReached(size_t Level) const
{
    int Reached = FStages[FLevelStart[Level]].Reached.load(std::memory_order_acquire);
    for (size_t I = FLevelStart[Level] + 1; I < FLevelStart[Level + 1]; ++I)
        Reached = std::min(Reached, FStages[I].Reached.load(std::memory_order_acquire));
    return Reached;
}

void TQKReplayCalibration::Wake()
{
    FEpoch.fetch_add(1, std::memory_order_release);
    FEpoch.notify_all();
}

void TQKReplayCalibration::Run(TStage& S)
{
    const int Count = S.Channel->Values.Count();
    while (S.Next < Count) {
        const unsigned Epoch = FEpoch.load(std::memory_order_acquire);
        const int Inputs = S.Level == 0 ? Count : std::min(Count, LevelReached(S.Level - 1));
        if (Inputs <= S.Next) {
            FEpoch.wait(Epoch, std::memory_order_acquire);
            continue;
        }
        CalibrateUpTo(S, std::min(Inputs, S.Next + Step));
        S.Reached.store(S.Next, std::memory_order_release);
        Wake();
    }
    // A shorter list than its inputs' still lets the next level finish.
    S.Reached.store(std::numeric_limits<int>::max(), std::memory_order_release);
    Wake();
}

void TQKReplayCalibration::Calibrate(const std::vector<std::vector<TQKDevCompMonitoring*>>& Levels,
                                     const std::vector<int>& From)
{
    if (Levels.empty())
        return;
    TQKReplayCalibration P(Levels, From);
    const bool Long =
        P.FStages.size() > 1 && P.FStages[0].Channel->Values.Count() - P.FStages[0].Next >= SamplesPerThread;
    if (!Long) {
        for (TStage& S : P.FStages)
            CalibrateUpTo(S, S.Channel->Values.Count());
        return;
    }
    // The first channel runs on the caller's thread, the others on their own.
    std::vector<std::thread> Threads;
    Threads.reserve(P.FStages.size() - 1);
    size_t Started = 1;
    try {
        for (; Started < P.FStages.size(); ++Started)
            Threads.emplace_back(&TQKReplayCalibration::Run, &P, std::ref(P.FStages[Started]));
    } catch (const std::system_error&) {
        // No thread to be had: the rest run here, in level order, after the first.
    }
    P.Run(P.FStages[0]);
    for (size_t I = Started; I < P.FStages.size(); ++I)
        P.Run(P.FStages[I]);
    for (std::thread& T : Threads)
        T.join();
}

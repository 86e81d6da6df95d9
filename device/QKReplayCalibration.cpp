#include "QKReplayCalibration.h"

#include "comp/QKDevCompMonitoring.h"
#include "core/QKProcessors.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <system_error>

TQKReplayCalibration::TQKReplayCalibration(const std::vector<std::vector<TQKDevCompMonitoring*>>& Levels,
                                           const std::vector<int>& From, const TQKMessDataList* Stamps)
    : FStamps(Stamps)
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
            S.Next = S.From = std::max(From[Index], 1);
            S.Reached.store(S.Next, std::memory_order_relaxed);
            ++Index;
        }
    }
    FLevelStart.push_back(Index);
}

TQKReplayCalibration::~TQKReplayCalibration()
{
    StopFollowing();
}

void TQKReplayCalibration::MakeRecordsUpTo(TStage& S, int End) const
{
    // The records DecodeData and AppendGapSamples would have added, each
    // written once, here, instead of blank by the replay and again here; a
    // chunk's run at a time, beside the time stamps of the same indexes.
    TQKMessDataList& Values = S.Channel->Values;
    for (int I = Values.Count(); I < End;) {
        int N = End - I;
        TMessData* Run = Values.AddRun(N);
        const TMessData* Stamps = &FStamps->Record(I);
        for (int K = 0; K < N; ++K)
            Run[K].Gap = Stamps[K].Gap;
        I += N;
    }
}

void TQKReplayCalibration::CalibrateUpTo(TStage& S, int End) const
{
    if (S.MakesRecords)
        MakeRecordsUpTo(S, End);
    // Gaps are skipped as the frames skipped them, a chunk's run of records
    // at a time. The sample in a local: fewer writes to the shared stages.
    TQKDevCompMonitoring* C = S.Channel;
    int Sample = S.Next;
    while (Sample < End) {
        const TMessData* Record = &C->Values.Record(Sample);
        for (const int RunEnd = std::min(End, Sample + TQKMessDataList::ChunkRunFrom(Sample));
             Sample < RunEnd; ++Sample, ++Record)
            if (!Record->Gap)
                C->Calibrate(Sample);
    }
    S.Next = Sample;
}

int TQKReplayCalibration::LevelReached(size_t Level) const
{
    int Reached = FStages[FLevelStart[Level]].Reached.load(std::memory_order_acquire);
    for (size_t I = FLevelStart[Level] + 1; I < FLevelStart[Level + 1]; ++I)
        Reached = std::min(Reached, FStages[I].Reached.load(std::memory_order_acquire));
    return Reached;
}

int TQKReplayCalibration::InputsReached(const TStage& S, int Count) const
{
    return S.Level == 0 ? Count : std::min(Count, LevelReached(S.Level - 1));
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
        const int Inputs = InputsReached(S, Count);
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
        P.CalibrateRest();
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

void TQKReplayCalibration::Follow(int Expected)
{
    FExpected = Expected;
    if (FStages.empty() || FFollowing)
        return;
    // A channel makes its records only from where the time stamps are.
    for (TStage& S : FStages)
        S.MakesRecords =
            FStamps && S.Channel->BlankWhileDeferred() && S.Channel->Values.Count() == FStamps->Count();
    const int Count = HeldByAll();
    FPublished.store(Count, std::memory_order_relaxed);
    FTellAt = Count + Step;
    for (TStage& S : FStages)
        S.Channel->RecordsPublished = &FPublished;
    FFollowing = true;
    const size_t Wanted = std::min(Workers(size_t(AvailableProcessors())), FStages.size());
    FThreads.reserve(Wanted);
    try {
        while (FThreads.size() < Wanted)
            FThreads.emplace_back(&TQKReplayCalibration::Work, this);
    } catch (const std::system_error&) {
        // No thread to be had: the caller's thread does the rest once the records are in.
    }
}

size_t TQKReplayCalibration::Workers(size_t Processors)
{
    // The replay's thread and the one making the lists' pages keep a processor each; the
    // caller's thread joins the workers once the records are in.
    return Processors > 3 ? Processors - 2 : 1;
}

bool TQKReplayCalibration::TakeStep(TStage& S, bool Done, int Count)
{
    const int Inputs = InputsReached(S, Count);
    if (Inputs <= S.Next) {
        if (Done && S.Next >= Count) {
            // A shorter list than its inputs' still lets the next level finish, and a
            // worker waiting for this stage to be free sees that it is done.
            S.Reached.store(std::numeric_limits<int>::max(), std::memory_order_release);
            Wake();
        }
        return false;
    }
    const int End = std::min(Inputs, S.Next + Step);
    CalibrateUpTo(S, End);
    S.Reached.store(S.Next, std::memory_order_release);
    // The chart's extremes of the step while its records are at hand,
    // instead of every record again at the first paint.
    if (FExtremes) {
        S.Channel->Values.ExtendExtremes(S.ExtremesEnd, S.Next, FExpected);
        S.ExtremesEnd = S.Next;
    }
    return true;
}

void TQKReplayCalibration::Work()
{
    // Any worker takes any stage that is free: no channel waits for a thread
    // busy with another, and the caller's thread helps at the end. A stage
    // goes on a step at a time, so the levels after it can follow.
    for (;;) {
        const unsigned Epoch = FEpoch.load(std::memory_order_acquire);
        // Done before the count: once done, the count read after it is the last.
        const bool Done = FDone.load(std::memory_order_acquire);
        const int Count = FPublished.load(std::memory_order_acquire);
        bool Moved = false, Left = false;
        for (TStage& S : FStages) {
            if (S.Reached.load(std::memory_order_acquire) == std::numeric_limits<int>::max())
                continue;
            Left = true;
            if (S.Busy.exchange(true, std::memory_order_acquire))
                continue;
            const int Before = S.Next;
            const bool Stepped = TakeStep(S, Done, Count);
            S.Busy.store(false, std::memory_order_release);
            Moved = Moved || Stepped;
            // Only a level that went on gives a waiting worker more to do: this worker
            // itself comes back to the rest, and a wake costs more than a step of a cheap channel.
            if (Stepped && S.Level + 2 < FLevelStart.size() && LevelReached(S.Level) > Before)
                Wake();
        }
        if (!Left)
            return;
        if (!Moved)
            FEpoch.wait(Epoch, std::memory_order_acquire);
    }
}

int TQKReplayCalibration::FinalBelow() const
{
    int Below = std::numeric_limits<int>::max();
    for (const TStage& S : FStages)
        Below = std::min(Below, S.Reached.load(std::memory_order_acquire));
    return Below;
}

int TQKReplayCalibration::HeldByAll() const
{
    // The caller's thread alone changes the counts it reads: reading them there races with nothing.
    int Count = FStamps ? FStamps->Count() : std::numeric_limits<int>::max();
    for (const TStage& S : FStages)
        if (!S.MakesRecords)
            Count = std::min(Count, S.Channel->Values.Count());
    return Count;
}

bool TQKReplayCalibration::MakesOwnRecords(const TQKDevCompMonitoring* C) const
{
    for (const TStage& S : FStages)
        if (S.Channel == C)
            return FFollowing && S.MakesRecords;
    return false;
}

void TQKReplayCalibration::Publish()
{
    // One worker is enough: it takes every first-level channel in turn, and wakes
    // the others once a level went on. Waking each costs the replay's own thread.
    FPublished.store(HeldByAll(), std::memory_order_release);
    FEpoch.fetch_add(1, std::memory_order_release);
    FEpoch.notify_one();
}

void TQKReplayCalibration::StopFollowing()
{
    if (!FFollowing)
        return;
    FDone.store(true, std::memory_order_release);
    Wake();
    Work();
    for (std::thread& T : FThreads)
        T.join();
    FThreads.clear();
    FFollowing = false;
    for (TStage& S : FStages) {
        S.Channel->RecordsPublished = nullptr;
        // Every list as long as the time stamps, even where the threads stopped early.
        if (S.MakesRecords)
            MakeRecordsUpTo(S, FStamps->Count());
        // The records the thread wrote count as changed, as written through the list,
        // but for those its extremes were made of.
        if (S.Next > S.From)
            S.Channel->Values.MarkChanged(S.From);
        if (S.ExtremesEnd > 0 && S.ExtremesEnd == S.Next)
            S.Channel->Values.ExtremesCover(S.ExtremesEnd & ~(TQKListExtremes::Block - 1));
    }
}

void TQKReplayCalibration::CalibrateRest()
{
    for (TStage& S : FStages)
        CalibrateUpTo(S, S.MakesRecords ? FStamps->Count() : S.Channel->Values.Count());
}

void TQKReplayCalibration::Finish()
{
    if (FFollowing) {
        Publish();
        StopFollowing();
    }
    CalibrateRest();
}

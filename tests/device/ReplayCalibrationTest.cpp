// Calibrating a replayed file's channels after the frames, side by side for a
// long file, or while the frames go in, gives every channel the values of
// calibrating sample by sample in the list's order: inputs final before they
// are read, the averages fed in sample order, gaps skipped; and while the
// frames go in, no sample is read before it was published.
#include "DevCompFakes.h"
#include "DevCompTestTypes.h"
#include "QKReplayCalibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// Samples whose records are written in full in every channel, and the
// samples calibrated at or past what was published then.
std::atomic<int> GWritten{0};
std::atomic<int> GReadPastPublished{0};

// A channel whose value is its raw word plus its inputs' values of the same
// sample: a value read before an input was calibrated differs. Reads its
// records as the channel types do.
class TQKSumChannel : public TQKTest110
{
  public:
    TQKSumChannel(TQKDeviceContext& Device, std::vector<TQKDevCompMonitoring*> Inputs, bool Blank)
        : TQKTest110(Device), Blank(Blank), FInputs(std::move(Inputs))
    {
    }
    // A computed channel: the replay appends blank records only.
    bool BlankWhileDeferred() const override { return Blank; }
    const bool Blank;
    void Calibrate(int Sample) override
    {
        if (RecordsPublished) {
            const int Published = RecordsPublished->load(std::memory_order_acquire);
            if (Sample >= Published || Published > GWritten.load(std::memory_order_acquire))
                GReadPastPublished.fetch_add(1);
        }
        if (Sample >= 1 && Sample < RecordEnd() && !Record(Sample).Gap) {
            double V = Record(Sample).Raw1 * 0.25;
            for (size_t I = 0; I < FInputs.size(); ++I)
                V += (I + 1.5) * FInputs[I]->Record(Sample).Value;
            Record(Sample).Value = V;
        }
        TQKDevCompMonitoring::Calibrate(Sample);
    }

  private:
    std::vector<TQKDevCompMonitoring*> FInputs;
};

// Two measured channels, one computed from both, two computed from that one
// (one of them also from a measured one); averaging on a measured and a
// computed channel that others read. The computed ones may be blank while
// the calibration is deferred, as the seawater channels are.
struct TChannels
{
    explicit TChannels(TFakeDevice& Device, bool BlankComputed = false)
    {
        auto Add = [&](std::vector<TQKDevCompMonitoring*> Inputs) {
            const bool Blank = BlankComputed && !Inputs.empty();
            Owned.push_back(std::make_unique<TQKSumChannel>(Device, std::move(Inputs), Blank));
            return Owned.back().get();
        };
        TQKDevCompMonitoring* A = Add({});
        TQKDevCompMonitoring* B = Add({});
        TQKDevCompMonitoring* C = Add({A, B});
        TQKDevCompMonitoring* D = Add({C});
        TQKDevCompMonitoring* E = Add({C, A});
        Levels = {{A, B}, {C}, {D, E}};
        for (TQKDevCompMonitoring* X : {A, C}) {
            X->Filter1Range = X == A ? 5 : 7;
            X->SetFilterNo(1);
        }
    }
    // Samples frames as the replay stores them: a time stamp, raw words and a
    // value not yet calibrated (a blank record in a blank channel), now and
    // then a run of gap samples in every list. Channels that Fed says no to
    // get nothing. After each frame, Added is told the records of the first
    // channel.
    template <typename TAdded, typename TFed> void Decode(int Samples, int GapEvery, TAdded Added, TFed Fed)
    {
        std::mt19937 Random(11);
        for (int S = 0; S < Samples; ++S) {
            Stamps.Add();
            for (const std::unique_ptr<TQKSumChannel>& X : Owned) {
                const std::uint32_t Raw = Random() & 0xffff;
                if (!Fed(X.get()))
                    continue;
                TMessData& D = X->Values[X->Values.Add()];
                if (!X->Blank) {
                    D.Raw1 = Raw;
                    D.Value = -1;
                }
            }
            Added(Owned[0]->Values.Count());
            if (GapEvery && S % GapEvery == GapEvery / 2) {
                const int Gap = 1 + S % 3;
                for (const std::unique_ptr<TQKSumChannel>& X : Owned)
                    if (Fed(X.get()))
                        X->AppendGapSamples(Gap);
                for (int I = 0; I < Gap; ++I)
                    Stamps[Stamps.Add()].Gap = true;
                Added(Owned[0]->Values.Count());
            }
        }
    }
    template <typename TAdded> void Decode(int Samples, int GapEvery, TAdded Added)
    {
        Decode(Samples, GapEvery, Added, [](const TQKDevCompMonitoring*) { return true; });
    }
    void Decode(int Samples, int GapEvery)
    {
        Decode(Samples, GapEvery, [](int) {});
    }
    std::vector<std::unique_ptr<TQKSumChannel>> Owned;
    std::vector<std::vector<TQKDevCompMonitoring*>> Levels;
    TQKMessDataList Stamps;
};

struct TCase
{
    const char* Name;
    int Samples;
    int GapEvery;
};

void PrintTo(const TCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// The extremes of a replayed list, whoever made them, answer as those made of
// the same records from scratch.
void ExpectTheSameExtremes(TQKMessDataList& Replayed, TQKMessDataList& Fresh);

// Following, the threads leave every whole block's extremes made: the chart
// has none of them to make at its first paint.
void ExpectExtremesMadeWhileFollowing(const TChannels& Replayed)
{
    for (const std::unique_ptr<TQKSumChannel>& X : Replayed.Owned)
        EXPECT_EQ(X->Values.ExtremesValid(), X->Values.Count() & ~(TQKListExtremes::Block - 1));
}

class ReplayCalibrationTest : public ::testing::TestWithParam<TCase>
{
  protected:
    // The replayed channels, decoded as Decode says and calibrated, against
    // the same channels calibrated sample by sample.
    template <typename TDecode>
    void ExpectTheValuesOfCalibratingSampleBySample(TDecode Decode, bool BlankComputed = false);

    QTemporaryDir Dir;
    TFakeDevice Device{Dir.filePath("Velmora3.INI")};
};

template <typename TDecode>
void ReplayCalibrationTest::ExpectTheValuesOfCalibratingSampleBySample(TDecode Decode, bool BlankComputed)
{
    const TCase& P = GetParam();
    TChannels Replayed(Device, BlankComputed), SampleBySample(Device, BlankComputed);
    // A sample before the replay's first stays as it is.
    for (TChannels* X : {&Replayed, &SampleBySample})
        X->Decode(1, 0);
    const std::vector<int> From(Replayed.Owned.size(), Replayed.Owned[0]->Values.Count());
    SampleBySample.Decode(P.Samples, P.GapEvery);
    Decode(Replayed, From);

    const int Count = SampleBySample.Owned[0]->Values.Count();
    for (int S = From[0]; S < Count; ++S)
        for (const std::unique_ptr<TQKSumChannel>& X : SampleBySample.Owned)
            if (!X->Values[S].Gap)
                X->Calibrate(S);

    for (size_t I = 0; I < Replayed.Owned.size(); ++I) {
        SCOPED_TRACE(I);
        // Read without marking the records as changed, as the chart reads them.
        const TQKMessDataList& A = Replayed.Owned[I]->Values;
        const TQKMessDataList& B = SampleBySample.Owned[I]->Values;
        ASSERT_EQ(A.Count(), B.Count());
        int Differing = 0, FirstDiffering = -1, Uncalibrated = 0;
        for (int S = 1; S < A.Count(); ++S) {
            const bool Same = std::memcmp(&A[S].Value, &B[S].Value, sizeof(double)) == 0 &&
                              A[S].Raw1 == B[S].Raw1 && A[S].Raw2 == B[S].Raw2 && A[S].Tag == B[S].Tag &&
                              A[S].Gap == B[S].Gap;
            if (!Same && Differing++ == 0)
                FirstDiffering = S;
            Uncalibrated += A[S].Value == -1;
        }
        EXPECT_EQ(Differing, 0) << "first at sample " << FirstDiffering;
        EXPECT_EQ(Uncalibrated, Replayed.Owned[I]->Blank ? 0 : From[0] - 1);
        EXPECT_EQ(Replayed.Owned[I]->RecordsPublished, nullptr);
        ExpectTheSameExtremes(Replayed.Owned[I]->Values, SampleBySample.Owned[I]->Values);
    }
}

void ExpectTheSameExtremes(TQKMessDataList& Replayed, TQKMessDataList& Fresh)
{
    // As the chart asks for them: brought up to the records first.
    Replayed.UpdateExtremes();
    Fresh.UpdateExtremes();
    const int N = Fresh.Count();
    std::mt19937 Random(5);
    std::vector<std::pair<int, int>> Ranges{{1, N}, {0, N}, {33, N - 7}, {N / 2, N}};
    for (int I = 0; I < 40 && N > 1; ++I) {
        const int A = int(Random() % unsigned(N)), B = int(Random() % unsigned(N));
        Ranges.emplace_back(std::min(A, B), std::max(A, B) + 1);
    }
    for (const auto& [Begin, End] : Ranges) {
        double MinA = 0, MaxA = 0, MinB = 0, MaxB = 0;
        const bool A = Replayed.RangeExtremes(Begin, End, MinA, MaxA);
        ASSERT_EQ(A, Fresh.RangeExtremes(Begin, End, MinB, MaxB)) << Begin << ".." << End;
        if (A) {
            EXPECT_EQ(MinA, MinB) << Begin << ".." << End;
            EXPECT_EQ(MaxA, MaxB) << Begin << ".." << End;
        }
    }
}

} // namespace

TEST_P(ReplayCalibrationTest, GivesTheValuesOfCalibratingSampleBySample)
{
    ExpectTheValuesOfCalibratingSampleBySample([&](TChannels& Replayed, const std::vector<int>& From) {
        Replayed.Decode(GetParam().Samples, GetParam().GapEvery);
        TQKReplayCalibration::Calibrate(Replayed.Levels, From);
    });
}

TEST_P(ReplayCalibrationTest, FollowingTheFramesGivesTheSameValuesAndReadsOnlyWhatWasPublished)
{
    GReadPastPublished = 0;
    ExpectTheValuesOfCalibratingSampleBySample([&](TChannels& Replayed, const std::vector<int>& From) {
        TQKReplayCalibration Calibration(Replayed.Levels, From);
        GWritten = Replayed.Owned[0]->Values.Count();
        Calibration.Follow();
        Replayed.Decode(GetParam().Samples, GetParam().GapEvery, [&](int Count) {
            GWritten.store(Count, std::memory_order_release);
            Calibration.Added(Count);
        });
        Calibration.Finish();
        ExpectExtremesMadeWhileFollowing(Replayed);
    });
    EXPECT_EQ(GReadPastPublished.load(), 0);
}

TEST_P(ReplayCalibrationTest, ComputedChannelsMakeTheirRecordsFromTheTimeStampsWhileFollowing)
{
    GReadPastPublished = 0;
    bool Made = false;
    ExpectTheValuesOfCalibratingSampleBySample(
        [&](TChannels& Replayed, const std::vector<int>& From) {
            TQKReplayCalibration Calibration(Replayed.Levels, From, &Replayed.Stamps);
            GWritten = Replayed.Owned[0]->Values.Count();
            Calibration.Follow();
            for (const std::unique_ptr<TQKSumChannel>& X : Replayed.Owned)
                EXPECT_EQ(Calibration.MakesOwnRecords(X.get()), X->Blank);
            Made = Calibration.MakesOwnRecords(Replayed.Owned.back().get());
            Replayed.Decode(
                GetParam().Samples, GetParam().GapEvery,
                [&](int Count) {
                    GWritten.store(Count, std::memory_order_release);
                    Calibration.Added(Count);
                },
                [&](const TQKDevCompMonitoring* X) { return !Calibration.MakesOwnRecords(X); });
            Calibration.Finish();
            ExpectExtremesMadeWhileFollowing(Replayed);
        },
        true);
    EXPECT_TRUE(Made);
    EXPECT_EQ(GReadPastPublished.load(), 0);
}

TEST_P(ReplayCalibrationTest, AReplayThatFailsStopsTheThreadsWithinWhatWasPublished)
{
    const TCase& P = GetParam();
    GReadPastPublished = 0;
    TChannels Replayed(Device);
    Replayed.Decode(1, 0);
    const std::vector<int> From(Replayed.Owned.size(), Replayed.Owned[0]->Values.Count());
    {
        TQKReplayCalibration Calibration(Replayed.Levels, From);
        GWritten = Replayed.Owned[0]->Values.Count();
        Calibration.Follow();
        Replayed.Decode(P.Samples, P.GapEvery, [&](int Count) {
            GWritten.store(Count, std::memory_order_release);
            Calibration.Added(Count);
        });
        // One more frame half written when the replay stops.
        Replayed.Owned[0]->Values.Add();
    }
    EXPECT_EQ(GReadPastPublished.load(), 0);
    for (const std::unique_ptr<TQKSumChannel>& X : Replayed.Owned)
        EXPECT_EQ(X->RecordsPublished, nullptr);
}

// The threads start at 20000 samples and hand on 4096 at a time.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayCalibrationTest,
                         ::testing::Values(TCase{"NoSample", 0, 0}, TCase{"FewerThanTheThreshold", 19999, 0},
                                           TCase{"Threshold", 20000, 0},
                                           TCase{"StepsAndARemainderWithGaps", 20000 + 3 * 4096 + 5, 997}),
                         [](const ::testing::TestParamInfo<TCase>& I) { return std::string(I.param.Name); });

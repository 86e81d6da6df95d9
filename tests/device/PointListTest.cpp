#include "core/QKLists.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

TEST(PointList, NewListHoldsOnlyTheGapSentinel)
{
    TQKMessDataList L;
    ASSERT_EQ(L.Count(), 1);
    EXPECT_TRUE(L[0].Gap);
    EXPECT_EQ(L[0].Value, 0);
    EXPECT_EQ(L.Add(), 1);
    EXPECT_EQ(L[1].Tag, 1);
    EXPECT_FALSE(L[1].Gap);
}

TEST(PointList, ClearLeavesAFreshSentinel)
{
    TQKMessDataList L;
    for (int I = 0; I < 100; ++I)
        L[L.Add()].Value = I;
    L.Clear();
    ASSERT_EQ(L.Count(), 1);
    EXPECT_TRUE(L[0].Gap);
    EXPECT_EQ(L[0].Value, 0);
}

TEST(PointList, IndexOutsideTheListIsRefused)
{
    TQKMessDataList L;
    EXPECT_THROW(L.GetItem(1), std::out_of_range);
    EXPECT_THROW(L.GetItem(-1), std::out_of_range);
}

TEST(PointList, RecordsKeepTheirAddressesAcrossChunks)
{
    TQKMessDataList L;
    TMessData* First = L.GetItem(L.Add());
    First->Value = 42;
    for (int I = 0; I < 100000; ++I)
        L[L.Add()].Value = I;
    EXPECT_EQ(L.GetItem(1), First);
    EXPECT_EQ(L[1].Value, 42);
    EXPECT_EQ(L[100001].Value, 99999);
}

TEST(PointList, SortLastMovesTheNewestValueIntoPlace)
{
    struct Case
    {
        std::vector<double> Values; // after the sentinel
        std::vector<double> Sorted;
    };
    const Case Cases[] = {
        {{10}, {10}},
        {{10, 30, 20}, {10, 20, 30}},
        {{10, 30, -5}, {-5, 10, 30}}, // stops at index 1, never before the sentinel
        {{10, 20, 20}, {10, 20, 20}},
    };
    for (const Case& C : Cases) {
        TQKMessDataList L;
        for (size_t I = 0; I < C.Values.size(); ++I) {
            const int N = L.Add();
            L[N].Value = C.Values[I];
            L[N].Raw1 = static_cast<quint32>(I);
        }
        L.SortLast();
        ASSERT_EQ(L.Count(), static_cast<int>(C.Sorted.size()) + 1);
        EXPECT_TRUE(L[0].Gap);
        for (size_t I = 0; I < C.Sorted.size(); ++I)
            EXPECT_EQ(L[static_cast<int>(I) + 1].Value, C.Sorted[I]);
    }
    // Equal values keep their order: the newest 20 stays behind the older one.
    TQKMessDataList L;
    for (double V : {10.0, 20.0, 20.0}) {
        const int N = L.Add();
        L[N].Value = V;
        L[N].Raw1 = static_cast<quint32>(N);
    }
    L.SortLast();
    EXPECT_EQ(L[2].Raw1, 2u);
    EXPECT_EQ(L[3].Raw1, 3u);
}

TEST(PointList, RunsCoverTheListInOrder)
{
    TQKMessDataList L;
    for (int I = 1; I < 40000; ++I)
        L[L.Add()].Value = I;
    int Index = 0;
    while (Index < L.Count()) {
        int Length = 0;
        const TMessData* P = L.Run(Index, Length);
        ASSERT_GT(Length, 0);
        for (int K = 0; K < Length; ++K)
            ASSERT_EQ(P[K].Value, Index + K);
        Index += Length;
    }
    EXPECT_EQ(Index, L.Count());
}

// Runs added at once, ending wherever a chunk ends, give the records adding
// them one by one gives, and a second list that grew the same way holds the
// same indexes together: records written through a run left over from an
// earlier use come back fresh.
TEST(PointList, AddedRunsEndAtChunksAndHoldFreshRecords)
{
    TQKMessDataList Runs, Single, Stamps;
    for (int I = 0; I < 3; ++I)
        Runs[Runs.Add()].Value = -1;
    Runs.Clear();
    std::vector<int> Ends;
    for (int Wanted : {1, 62, 200, 5000, 100000}) {
        for (int Left = Wanted; Left > 0;) {
            const int First = Runs.Count();
            int N = Left;
            TMessData* Run = Runs.AddRun(N);
            ASSERT_GT(N, 0);
            ASSERT_LE(N, Left);
            ASSERT_EQ(Runs.Count(), First + N);
            ASSERT_EQ(Run, &Runs.Record(First));
            for (int K = 0; K < N; ++K) {
                ASSERT_EQ(&Run[K], &Runs.Record(First + K));
                Run[K].Raw1 = quint32(First + K);
            }
            // A run shorter than asked for ends where its chunk does.
            if (N < Left)
                Ends.push_back(First + N);
            Left -= N;
        }
    }
    while (Single.Count() < Runs.Count()) {
        const int I = Single.Add();
        Single[I].Raw1 = quint32(I);
    }
    for (int I = 0; I < Runs.Count(); ++I) {
        const TMessData& A = Runs[I];
        const TMessData& B = Single[I];
        ASSERT_EQ(A.Raw1, B.Raw1) << I;
        ASSERT_EQ(A.Value, B.Value) << I;
        ASSERT_EQ(A.Gap, B.Gap) << I;
        ASSERT_EQ(A.Tag, B.Tag) << I;
    }
    ASSERT_FALSE(Ends.empty());
    while (Stamps.Count() < Runs.Count())
        Stamps.Add();
    for (int End : Ends) {
        int Length = 0;
        Runs.Run(End - 1, Length);
        EXPECT_EQ(Length, 1) << End;
        Stamps.Run(End - 1, Length);
        EXPECT_EQ(Length, 1) << End;
    }
}

// Seven days of samples reach the largest chunks (huge-page backed); a list
// cleared and filled again hands out fresh records, and a reserve adds none.
TEST(PointList, SevenDaysOfSamplesAndRefill)
{
    constexpr int Samples = 7 * 86400;
    TQKMessDataList L;
    L.Reserve(1000);
    EXPECT_EQ(L.Count(), 1);
    for (int Round = 0; Round < 2; ++Round) {
        for (int I = 1; I <= Samples; ++I) {
            TMessData& D = L[L.Add()];
            EXPECT_EQ(D.Tag, 1);
            EXPECT_FALSE(D.Gap);
            D.Value = I + Round;
            D.Tag = 7;
            D.Gap = true;
        }
        ASSERT_EQ(L.Count(), Samples + 1);
        for (int I : {1, 63, 64, 65, 191, 192, 524223, 524224, Samples})
            ASSERT_EQ(L[I].Value, I + Round) << I;
        L.Clear();
        ASSERT_EQ(L.Count(), 1);
    }
}

namespace {
// Lowest and highest value of L[Begin..End) one record at a time; false where a gap or NaN lies in it.
bool PlainRange(const TQKMessDataList& L, int Begin, int End, double& Min, double& Max)
{
    Min = Max = L[Begin].Value;
    for (int I = Begin; I < End; ++I) {
        if (L[I].Gap || L[I].Value != L[I].Value)
            return false;
        Min = std::min(Min, L[I].Value);
        Max = std::max(Max, L[I].Value);
    }
    return true;
}
} // namespace

// Long lists keep their summary on mapped memory that a growing list leaves unwritten until its blocks
// are made: the extremes of ranges across every level match the records after appends, edits, gaps,
// a clear and refill, and on an empty list.
TEST(PointList, SummaryOfALongListGivesTheExtremesOfTheRecords)
{
    TQKMessDataList L;
    unsigned Noise = 5;
    auto Append = [&](int N) {
        for (int I = 0; I < N; ++I) {
            Noise = Noise * 1103515245u + 12345u;
            L[L.Add()].Value = double((Noise >> 8) % 100000) + 1000; // a block never written reads 0
        }
    };
    auto Check = [&](const char* Step) -> int {
        L.UpdateExtremes();
        const int N = L.Count();
        const std::pair<int, int> Ranges[] = {{1, N},         {33, N - 5},       {64, 96},
                                              {1000, 1200},   {4095, 131137},    {131072, 262144},
                                              {N / 3, N / 2}, {N - 4000, N - 1}, {77777, 77777 + 32768}};
        int Served = 0;
        for (auto [Begin, End] : Ranges) {
            if (Begin < 1 || End > N || Begin >= End)
                continue;
            double Min = 0, Max = 0, PMin = 0, PMax = 0;
            const bool Plain = PlainRange(L, Begin, End, PMin, PMax);
            if (L.RangeExtremes(Begin, End, Min, Max)) {
                ++Served;
                EXPECT_TRUE(Plain) << Step << " " << Begin << ".." << End;
                EXPECT_EQ(Min, PMin) << Step << " " << Begin << ".." << End;
                EXPECT_EQ(Max, PMax) << Step << " " << Begin << ".." << End;
            } else {
                EXPECT_FALSE(Plain && End - Begin >= 2 * TQKListExtremes::Block) << Step << " " << Begin;
            }
        }
        return Served;
    };
    EXPECT_EQ(Check("empty"), 0);
    Append(300000);
    EXPECT_GT(Check("filled"), 0);
    Append(150000); // the levels move to larger mappings
    EXPECT_GT(Check("appended"), 0);
    L[4100].Value = 1e9;
    L[262143].Value = -1e9;
    EXPECT_GT(Check("edited"), 0);
    L[131100].Gap = true;
    L[400000].Value = std::numeric_limits<double>::quiet_NaN();
    Check("gaps");
    L.Clear();
    EXPECT_EQ(Check("cleared"), 0);
    Append(200000);
    EXPECT_GT(Check("refilled"), 0);
}

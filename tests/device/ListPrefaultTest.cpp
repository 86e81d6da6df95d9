// Making a growing list's pages ahead on other threads changes none of its
// records, the threads together make the pages of every record asked for, and
// the pieces they make are those of the mapped chunks that hold the records.
#include "core/QKListPrefault.h"

#include "core/QKPopulatedMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Records as a replay adds them: one to every list per sample.
void Fill(const std::vector<TQKMessDataList*>& Lists, int Records, TQKListPrefault* Prefault = nullptr)
{
    for (int I = 0; I < Records; ++I) {
        for (size_t K = 0; K < Lists.size(); ++K) {
            TQKMessDataList& L = *Lists[K];
            TMessData& D = L[L.Add()];
            D.Value = I * 0.5 + double(K);
            D.Raw1 = quint32(I) ^ quint32(K);
            D.Gap = I % 1000 == 7;
        }
        if (Prefault)
            Prefault->Added(Lists[0]->Count());
    }
}

// Field by field: the padding bytes of a record hold whatever the allocator left.
bool SameRecord(const TMessData& A, const TMessData& B)
{
    return A.Value == B.Value && A.Raw1 == B.Raw1 && A.Raw2 == B.Raw2 && A.Tag == B.Tag && A.Gap == B.Gap &&
           A.PixelPos == B.PixelPos;
}

bool Inside(const std::vector<std::pair<char*, size_t>>& Pieces, const void* P)
{
    for (const auto& [First, Bytes] : Pieces)
        if (P >= First && P < First + Bytes)
            return true;
    return false;
}

// Pages of the pieces not yet in memory.
size_t PagesMissing(const std::vector<std::pair<char*, size_t>>& Pieces)
{
    size_t Missing = 0;
#if defined(__linux__)
    for (const auto& [First, Bytes] : Pieces) {
        std::vector<unsigned char> In((Bytes + 4095) / 4096);
        if (mincore(First, Bytes, In.data()) != 0)
            return Bytes;
        for (const unsigned char Page : In)
            Missing += !(Page & 1);
    }
#endif
    return Missing;
}

} // namespace

TEST(ListPrefault, TheThreadsTogetherMakeThePagesOfEveryRecordAskedFor)
{
    {
        std::vector<char> Probe(size_t(1) << 16);
        if (!PopulatePages(Probe.data(), Probe.size()))
            GTEST_SKIP() << "the system makes no pages ahead";
    }
    for (const int Threads : {1, 2, 3}) {
        SCOPED_TRACE(Threads);
        std::vector<std::unique_ptr<TQKMessDataList>> Owned;
        std::vector<TQKMessDataList*> Lists;
        for (int K = 0; K < 2; ++K)
            Lists.push_back(Owned.emplace_back(std::make_unique<TQKMessDataList>()).get());
        const int End = 1 + 700000;
        TQKListPrefault Prefault(Lists, 1, End, Threads);
        std::vector<std::pair<char*, size_t>> Pieces;
        for (const TQKMessDataList* L : Lists)
            L->AppendMappedPieces(TQKListPrefault::Window, End, Pieces);
        ASSERT_FALSE(Pieces.empty());
        // Every record as good as added: each thread may make all of its windows.
        Prefault.Added(End);
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (PagesMissing(Pieces) && std::chrono::steady_clock::now() < Until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(PagesMissing(Pieces), 0u);
    }
}

TEST(ListPrefault, ListsGrownWhilePagesAreMadeHoldWhatPlainListsHold)
{
    // Fewer records than the estimate, exactly as many, and more; on one thread and on several.
    for (const auto& [Records, Threads] : {std::pair{150000, 1},
                                           {300000, 1},
                                           {420000, 1},
                                           {150000, 3},
                                           {300000, 3},
                                           {420000, 3},
                                           {300000, 2}}) {
        SCOPED_TRACE(testing::Message() << Records << " records, " << Threads << " threads");
        std::vector<std::unique_ptr<TQKMessDataList>> Owned;
        std::vector<TQKMessDataList*> Made, Plain;
        for (int K = 0; K < 6; ++K) {
            Owned.push_back(std::make_unique<TQKMessDataList>());
            (K < 3 ? Made : Plain).push_back(Owned.back().get());
        }
        {
            TQKListPrefault Prefault(Made, 1, 1 + 300000, Threads);
            Fill(Made, Records, &Prefault);
        }
        Fill(Plain, Records);
        for (size_t K = 0; K < Made.size(); ++K) {
            const TQKMessDataList& A = *Made[K];
            const TQKMessDataList& B = *Plain[K];
            ASSERT_EQ(A.Count(), B.Count());
            int Differing = 0;
            for (int I = 0; I < A.Count(); ++I)
                Differing += !SameRecord(A[I], B[I]);
            EXPECT_EQ(Differing, 0);
        }
    }
}

TEST(ListPrefault, PiecesCoverTheMappedRecordsAskedFor)
{
    TQKMessDataList L;
    L.Reserve(400000);
    Fill({&L}, 399999);
    std::vector<std::pair<char*, size_t>> Pieces;
    const int Begin = 1000, End = 300000;
    L.AppendMappedPieces(Begin, End, Pieces);
    ASSERT_FALSE(Pieces.empty());
    for (const auto& [First, Bytes] : Pieces) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(First) % 4096, 0u);
        EXPECT_EQ(Bytes % 4096, 0u);
    }
    // The large chunks are mapped: every record there is in a piece; the
    // first records lie on the heap, and records outside the range in none
    // but the pages the range's ends share.
    for (const int I : {131072, 200000, End - 1})
        EXPECT_TRUE(Inside(Pieces, &L[I])) << I;
    for (const int I : {1, Begin - 1, End + 4096, 399998})
        EXPECT_FALSE(Inside(Pieces, &L[I])) << I;
}

#include "core/QKListPrefault.h"

#include "core/QKPopulatedMemory.h"

#include <algorithm>
#include <system_error>
#if defined(__linux__)
#include <sys/mman.h>
#endif

TQKListPrefault::TQKListPrefault(const std::vector<TQKMessDataList*>& Lists, int Begin, int End, int Threads)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    for (TQKMessDataList* L : Lists)
        L->Reserve(End);
    std::vector<std::pair<char*, size_t>> Pieces;
    for (int From = Begin; From < End; From += Window) {
        Pieces.clear();
        for (const TQKMessDataList* L : Lists)
            L->AppendMappedPieces(From, std::min(End, From + Window), Pieces);
        for (const auto& [First, Bytes] : Pieces)
            FPieces.push_back({From, First, Bytes});
    }
    if (FPieces.empty())
        return;
    FAdded.store(Begin, std::memory_order_relaxed);
    Threads = std::clamp(Threads, 1, MaxThreads);
    FAhead = WindowsAhead + Threads - 1;
    FThreads.reserve(size_t(Threads));
    try {
        for (int T = 0; T < Threads; ++T)
            FThreads.emplace_back(&TQKListPrefault::Run, this, T, Threads);
    } catch (const std::system_error&) {
        // No thread: the records make their pages as they come, those of the
        // missing threads' windows too.
    }
#else
    (void)Lists;
    (void)Begin;
    (void)End;
    (void)Threads;
#endif
}

TQKListPrefault::~TQKListPrefault()
{
    FAdded.store(-1, std::memory_order_relaxed);
    FAdded.notify_all();
    for (std::thread& T : FThreads)
        T.join();
}

void TQKListPrefault::Run(int First, int Threads)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // The pieces of one window go to one thread.
    int Current = -1;
    int Windows = 0;
    for (const TPiece& P : FPieces) {
        if (P.From != Current) {
            Current = P.From;
            ++Windows;
        }
        if ((Windows - 1) % Threads != First)
            continue;
        for (;;) {
            const int Added = FAdded.load(std::memory_order_relaxed);
            if (Added < 0)
                return;
            if (P.From < Added + FAhead * Window)
                break;
            FAdded.wait(Added, std::memory_order_relaxed);
        }
        // A page the adding thread reached first is left as it is; an older
        // system without the advice makes none.
        if (!PopulatePages(P.First, P.Bytes))
            return;
    }
#else
    (void)First;
    (void)Threads;
#endif
}

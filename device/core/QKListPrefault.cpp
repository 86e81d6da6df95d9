#include "core/QKListPrefault.h"

#include "core/QKPopulatedMemory.h"

#include <algorithm>
#include <system_error>
#if defined(__linux__)
#include <sys/mman.h>
#endif

TQKListPrefault::TQKListPrefault(const std::vector<TQKMessDataList*>& Lists, int Begin, int End)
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
    try {
        FThread = std::thread(&TQKListPrefault::Run, this);
    } catch (const std::system_error&) {
        // No thread: the records make their pages as they come.
    }
#else
    (void)Lists;
    (void)Begin;
    (void)End;
#endif
}

TQKListPrefault::~TQKListPrefault()
{
    FAdded.store(-1, std::memory_order_relaxed);
    FAdded.notify_one();
    if (FThread.joinable())
        FThread.join();
}

void TQKListPrefault::Run()
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    for (const TPiece& P : FPieces) {
        for (;;) {
            const int Added = FAdded.load(std::memory_order_relaxed);
            if (Added < 0)
                return;
            if (P.From < Added + WindowsAhead * Window)
                break;
            FAdded.wait(Added, std::memory_order_relaxed);
        }
        // A page the adding thread reached first is left as it is; an older
        // system without the advice makes none.
        if (!PopulatePages(P.First, P.Bytes))
            return;
    }
#endif
}

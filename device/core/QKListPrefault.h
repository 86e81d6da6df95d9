#pragma once
// Makes the pages of point lists that are about to grow on threads of their
// own, ahead of the thread that adds the records: a long replay otherwise
// spends most of its time in the page faults of fresh memory. The records'
// bytes are not touched, only the pages made (Linux; elsewhere nothing).

#include "core/QKLists.h"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

class TQKListPrefault
{
  public:
    // The pages are made in windows of this many records, list after list,
    // at most this many windows ahead of the records added (and one more for
    // each thread more): a file whose replay ends early makes few pages it
    // does not use.
    static constexpr int Window = 65536;
    static constexpr int WindowsAhead = 2;
    static constexpr int MaxThreads = 3;

    // Reserves every list for its records up to End and starts making the
    // pages of those from Begin on, in the order the records are added, on
    // Threads threads that take the windows in turn: where the system makes
    // pages slowly, one thread falls behind a replay that writes many lists.
    TQKListPrefault(const std::vector<TQKMessDataList*>& Lists, int Begin, int End, int Threads = 1);
    // The lists hold this many records: the threads may go on.
    void Added(int Count)
    {
        if (Count >= FTellAt) {
            FTellAt = Count + Window;
            FAdded.store(Count, std::memory_order_relaxed);
            FAdded.notify_all();
        }
    }
    // Stops making pages and waits for the threads: before any list goes.
    ~TQKListPrefault();
    TQKListPrefault(const TQKListPrefault&) = delete;
    TQKListPrefault& operator=(const TQKListPrefault&) = delete;

  private:
    // The pages of every Threads-th window from the First-th on.
    void Run(int First, int Threads);

    struct TPiece
    {
        int From; // the first record of the piece's window
        char* First;
        size_t Bytes;
    };
    std::vector<TPiece> FPieces;
    int FTellAt = 0;
    int FAhead = WindowsAhead;  // windows made ahead: one more for each thread more
    std::atomic<int> FAdded{0}; // -1: stop

    std::vector<std::thread> FThreads;
};

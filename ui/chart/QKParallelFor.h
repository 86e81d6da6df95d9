#pragma once
// Runs Fn(0) .. Fn(Count - 1) on up to MaxThreads threads and returns when all
// are done. The caller's thread takes a share, so nothing runs after the return.

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

template <class Fn> void ParallelFor(int Count, int MaxThreads, Fn&& F)
{
    const int Threads = std::clamp(
        std::min(MaxThreads, static_cast<int>(std::thread::hardware_concurrency())), 1, std::max(Count, 1));
    if (Threads <= 1) {
        for (int i = 0; i < Count; ++i)
            F(i);
        return;
    }
    std::atomic<int> Next{0};
    auto Work = [&] {
        for (int i = Next++; i < Count; i = Next++)
            F(i);
    };
    std::vector<std::thread> Pool;
    Pool.reserve(Threads - 1);
    for (int t = 1; t < Threads; ++t)
        Pool.emplace_back(Work);
    Work();
    for (std::thread& T : Pool)
        T.join();
}

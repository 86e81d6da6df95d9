#pragma once
// Runs Fn(0) .. Fn(Count - 1) on the caller's thread and at most MaxThreads - 1
// threads of Pool, and returns when all are done, so nothing runs after the
// return. The pool outlives the call: no thread is started per call, and
// helpers the pool has not started yet are taken back instead of waited for.

#include "core/QKProcessors.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace QKParallel {
// One helper's share. Owned by the caller, which deletes it once it has signalled or was taken back;
// after the signal the helper touches nothing of its own.
template <class Work> class THelper : public QRunnable
{
  public:
    THelper(Work& W, std::shared_ptr<QSemaphore> Finished) : FWork(W), FFinished(std::move(Finished))
    {
        setAutoDelete(false);
    }
    void run() override
    {
        const std::shared_ptr<QSemaphore> Finished = FFinished;
        FWork();
        Finished->release();
    }

  private:
    Work& FWork;
    std::shared_ptr<QSemaphore> FFinished;
};
} // namespace QKParallel

template <class Fn> void ParallelFor(QThreadPool* Pool, int Count, int MaxThreads, Fn&& F)
{
    const int Threads =
        Pool ? std::clamp(std::min(MaxThreads, Pool->maxThreadCount() + 1), 1, std::max(Count, 1)) : 1;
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
    using THelper = QKParallel::THelper<decltype(Work)>;
    auto Finished = std::make_shared<QSemaphore>();
    std::vector<std::unique_ptr<THelper>> Helpers;
    Helpers.reserve(Threads - 1);
    for (int t = 1; t < Threads; ++t) {
        Helpers.push_back(std::make_unique<THelper>(Work, Finished));
        Pool->start(Helpers.back().get());
    }
    Work();
    int Running = 0;
    for (auto& H : Helpers)
        if (!Pool->tryTake(H.get()))
            ++Running;
    Finished->acquire(Running);
}

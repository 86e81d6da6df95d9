#include "core/QKProcessors.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <sched.h>

namespace {
std::atomic<int> Limit{0};

int SystemProcessors()
{
    cpu_set_t Set;
    CPU_ZERO(&Set);
    if (sched_getaffinity(0, sizeof(Set), &Set) == 0)
        return std::max(1, CPU_COUNT(&Set));
    return std::max(1, QThread::idealThreadCount());
}
} // namespace

int AvailableProcessors()
{
    const int L = Limit.load(std::memory_order_relaxed);
    return L > 0 ? std::min(SystemProcessors(), L) : SystemProcessors();
}

void LimitProcessors(int N)
{
    Limit.store(std::max(N, 0), std::memory_order_relaxed);
}

#include "core/QKProcessors.h"

#include <QThread>
#include <algorithm>
#include <sched.h>

int AvailableProcessors()
{
    cpu_set_t Set;
    CPU_ZERO(&Set);
    if (sched_getaffinity(0, sizeof(Set), &Set) == 0)
        return std::max(1, CPU_COUNT(&Set));
    return std::max(1, QThread::idealThreadCount());
}

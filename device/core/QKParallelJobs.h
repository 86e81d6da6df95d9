#pragma once
// Runs a few independent jobs at once: all but the first on threads of their
// own, the first on the caller's. Returns when every job has ended; the first
// exception a job threw is thrown again on the caller's thread.

#include <functional>
#include <vector>

void RunParallelJobs(const std::vector<std::function<void()>>& Jobs);

#pragma once
// How many processors the work of one process may be spread over.

// Processors this process may run on (fewer under taskset or a container's
// limit), and never more than a limit set.
int AvailableProcessors();
// From now on AvailableProcessors tells at most N (N < 1: no limit): for a
// process that shares the processors with others started beside it.
void LimitProcessors(int N);

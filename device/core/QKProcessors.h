#pragma once
// How many processors the work of one process may be spread over.

// Processors this process may run on (fewer under taskset or a container's limit).
int AvailableProcessors();

#pragma once
// The peak resident memory of one benchmark run, shared by the benchmarks
// that report memory per sample.
#include <fstream>
#include <malloc.h>
#include <string>

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:").
inline long StatusKb(const char* Key)
{
    std::ifstream In("/proc/self/status");
    std::string Line;
    while (std::getline(In, Line))
        if (Line.rfind(Key, 0) == 0)
            return std::stol(Line.substr(std::string(Key).size()));
    return 0;
}

// Returns freed heap to the system and resets the peak resident size to the
// current one, so a run's peak counts only what it allocates itself.
inline void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Bytes the run's peak lies above the resident size BaseKb it started from.
inline double PeakBytesAbove(long BaseKb)
{
    return double(StatusKb("VmHWM:") - BaseKb) * 1024;
}

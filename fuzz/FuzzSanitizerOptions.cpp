// Defaults of the address sanitizer for every fuzz target. A small
// quarantine: with the default 256 MB each input's allocations land on fresh
// pages, and the page faults took most of a short input's time; a freed block
// still waits several inputs' worth of allocations before it is used again.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

// Writes and frees as many MiB of fresh memory as asked (bench/ratios.sh runs
// it right before each long open). On a virtual machine that hands freed
// memory back to its host, a process's first writes to fresh pages cost many
// times more than on the machine an operator has, and which process pays
// depends on how long ago another one freed its memory: this leaves every
// measured process the same memory, just used.
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

int main(int argc, char** argv)
{
    const long Mib = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (Mib <= 0)
        return 2;
    const size_t Bytes = size_t(Mib) << 20;
    void* P = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (P == MAP_FAILED)
        return 1;
#ifdef MADV_HUGEPAGE
    madvise(P, Bytes, MADV_HUGEPAGE);
#endif
    std::memset(P, 1, Bytes);
    munmap(P, Bytes);
    return 0;
}

#include "core/QKPopulatedMemory.h"

#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr size_t PopulatedBytes = size_t(64) << 10;
} // namespace

void* AllocatePopulated(size_t Bytes)
{
#if defined(__linux__)
    if (Bytes >= PopulatedBytes) {
        void* P =
            mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (P == MAP_FAILED)
            throw std::bad_alloc();
        return P;
    }
#endif
    void* P = std::malloc(Bytes ? Bytes : 1);
    if (!P)
        throw std::bad_alloc();
    return P;
}

void FreePopulated(void* P, size_t Bytes) noexcept
{
    if (!P)
        return;
#if defined(__linux__)
    if (Bytes >= PopulatedBytes) {
        munmap(P, Bytes);
        return;
    }
#endif
    std::free(P);
}

#include "core/QKPopulatedMemory.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
constexpr size_t PopulatedBytes = size_t(64) << 10;
constexpr size_t HugeBytes = size_t(1) << 20;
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

bool PopulatePages(void* First, size_t Bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const uintptr_t Page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t Begin = (reinterpret_cast<uintptr_t>(First) + Page - 1) & ~(Page - 1);
    const uintptr_t End = (reinterpret_cast<uintptr_t>(First) + Bytes) & ~(Page - 1);
    if (End <= Begin)
        return true;
    return madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
#else
    (void)First;
    (void)Bytes;
    return false;
#endif
}

void* MapHugePages(size_t Bytes, size_t& Mapped)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // One huge page more is mapped, and what lies before and after the aligned range is given back.
    const size_t Whole = (Bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    void* Raw = mmap(nullptr, Whole + HugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Raw == MAP_FAILED)
        return nullptr;
    const uintptr_t Start =
        (reinterpret_cast<uintptr_t>(Raw) + HugePageBytes - 1) & ~uintptr_t(HugePageBytes - 1);
    const size_t Head = Start - reinterpret_cast<uintptr_t>(Raw);
    if (Head)
        munmap(Raw, Head);
    munmap(reinterpret_cast<char*>(Start) + Whole, HugePageBytes - Head);
    void* P = reinterpret_cast<void*>(Start);
    madvise(P, Whole, MADV_HUGEPAGE);
    Mapped = Whole;
    return P;
#else
    (void)Bytes;
    (void)Mapped;
    return nullptr;
#endif
}

void* AllocateHugePopulated(size_t Bytes, size_t& Mapped)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
    if (Bytes >= HugeBytes) {
        void* P = MapHugePages(Bytes, Mapped);
        if (!P)
            throw std::bad_alloc();
        // Where no huge page is free the pages are made one by one, still in this one call; a
        // kernel without the advice makes them as they are written.
        madvise(P, Mapped, MADV_POPULATE_WRITE);
        return P;
    }
#endif
    Mapped = Bytes;
    return AllocatePopulated(Bytes);
}

#pragma once
// Memory whose pages are made in one call when it is taken, for large buffers that are written
// through right away: a page fault per 4 KB costs more than what is written into them.

#include <cstddef>
#include <new>

// Bytes from a mapping with its pages made from PopulatedBytes on, from the heap below; throws
// std::bad_alloc when there is none. Given back with the same size.
void* AllocatePopulated(size_t Bytes);
void FreePopulated(void* P, size_t Bytes) noexcept;
// Where the system has huge pages: Bytes rounded up to whole ones, mapped on a huge page boundary
// and advised as huge pages, with Mapped set to the size to give back; null when there is no such
// mapping.
inline constexpr size_t HugePageBytes = size_t(2) << 20;
void* MapHugePages(size_t Bytes, size_t& Mapped);
// As AllocatePopulated, for a buffer of a megabyte or more on whole huge pages where the system
// has them free: then a few faults make its pages instead of hundreds. Sets Mapped to the size
// to give back to FreePopulated (Bytes, or Bytes rounded up to whole huge pages).
void* AllocateHugePopulated(size_t Bytes, size_t& Mapped);

// Makes the pages that lie whole within Bytes from First, their contents as they are: false where
// the system cannot (then they are made as they are written). Memory another thread may have given
// back meanwhile is no fault: nothing is written.
bool PopulatePages(void* First, size_t Bytes);

// A vector's allocator on that memory. A vector that grows leaves its new elements uninitialised
// (for plain records that are all written right after).
template <class T> struct TQKPopulatedAllocator
{
    using value_type = T;
    TQKPopulatedAllocator() = default;
    template <class U> TQKPopulatedAllocator(const TQKPopulatedAllocator<U>&) noexcept {}
    T* allocate(size_t N) { return static_cast<T*>(AllocatePopulated(N * sizeof(T))); }
    void deallocate(T* P, size_t N) noexcept { FreePopulated(P, N * sizeof(T)); }
    template <class U> void construct(U* P) noexcept { ::new (static_cast<void*>(P)) U; }
    template <class U, class... A> void construct(U* P, A&&... Args)
    {
        ::new (static_cast<void*>(P)) U(static_cast<A&&>(Args)...);
    }
    template <class U> bool operator==(const TQKPopulatedAllocator<U>&) const noexcept { return true; }
};

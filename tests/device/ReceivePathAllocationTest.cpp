// The writer side of the data ring must not allocate: a data frame goes from
// the bytes read into a fixed ring slot without touching the heap.

#include "DeviceTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};

struct TCountAllocations
{
    TCountAllocations()
    {
        Allocations = 0;
        Counting = true;
    }
    ~TCountAllocations() { Counting = false; }
};

} // namespace

// Qt's containers allocate with malloc, not operator new: counted too where
// no sanitizer owns malloc.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_calloc(std::size_t, std::size_t);

void* malloc(std::size_t Size)
{
    if (Counting.load(std::memory_order_relaxed))
        ++Allocations;
    return __libc_malloc(Size);
}

void* realloc(void* P, std::size_t Size)
{
    if (Counting.load(std::memory_order_relaxed))
        ++Allocations;
    return __libc_realloc(P, Size);
}

void* calloc(std::size_t N, std::size_t Size)
{
    if (Counting.load(std::memory_order_relaxed))
        ++Allocations;
    return __libc_calloc(N, Size);
}
}
#endif

void* operator new(std::size_t Size)
{
#if defined(__SANITIZE_ADDRESS__)
    if (Counting.load(std::memory_order_relaxed))
        ++Allocations;
#endif
    if (void* P = std::malloc(Size ? Size : 1))
        return P;
    throw std::bad_alloc();
}

void operator delete(void* P) noexcept
{
    std::free(P);
}

void operator delete(void* P, std::size_t) noexcept
{
    std::free(P);
}

TEST(ReceivePathAllocation, DataFramesReachTheRingWithoutAllocating)
{
    TTestClock Clock;
    TTestDevice Device;
    Device.Measuring = true;
    QByteArray Read;
    for (int I = 0; I < 3; ++I)
        Read += DataFrame(QByteArray(55, static_cast<char>(I)));
    // The first reads size the receive buffer; afterwards nothing may allocate.
    Device.AppendReceived(Read.constData(), static_cast<int>(Read.size()));
    Device.DataRing.Reset();
    {
        TCountAllocations Count;
        for (int I = 0; I < 300; ++I) {
            Device.AppendReceived(Read.constData(), 7);
            Device.AppendReceived(Read.constData() + 7, static_cast<int>(Read.size()) - 7);
        }
        EXPECT_EQ(Allocations.load(), 0);
    }
    EXPECT_GE(Device.RxBuffer.capacity(), 4 * TQKDataRing::SlotBytes) << "the buffer kept its storage";
    EXPECT_EQ(Device.DataRing.Pending(), 900);
}

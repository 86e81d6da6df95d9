#include "core/QKPopulatedMemory.h"

#include <cstring>
#include <gtest/gtest.h>

// Small buffers from the heap, mapped ones with their pages made, large ones on whole huge pages:
// each is writable end to end and goes back with the size it reports.
TEST(PopulatedMemory, HugeBuffersAreWritableEndToEndAndGoBack)
{
    const size_t MB = size_t(1) << 20;
    for (const size_t Bytes : {size_t(1), size_t(100) << 10, MB - 1, MB, 2 * MB, 2 * MB + 1, 5 * MB + 17}) {
        SCOPED_TRACE(Bytes);
        size_t Mapped = 0;
        auto* P = static_cast<unsigned char*>(AllocateHugePopulated(Bytes, Mapped));
        ASSERT_NE(P, nullptr);
        EXPECT_GE(Mapped, Bytes);
        EXPECT_LT(Mapped, Bytes + 2 * MB) << "at most one huge page more than asked for";
        std::memset(P, 0xA5, Mapped);
        EXPECT_EQ(P[0], 0xA5);
        EXPECT_EQ(P[Bytes - 1], 0xA5);
        FreePopulated(P, Mapped);
    }
}

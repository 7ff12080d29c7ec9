// SPDX-License-Identifier: GPL-3.0-or-later
// The clock that tests drive and the game's 15-bit random generator.
#include "Clock.h"
#include "Random.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks that a frozen clock moves just by the amounts it is given, and that the random generator
// repeats its sequence for a seed.
TEST(Clock, FrozenClockMovesOnlyWhenAdvancedAndWraps)
{
    ClockFreeze(0xFFFFFFF0u);
    EXPECT_EQ(0xFFFFFFF0u, timeGetTime());
    ClockAdvance(0x20);
    // 0xFFFFFFF0 + 0x20 passes 32 bits, leaving 0x10.
    EXPECT_EQ(0x10u, timeGetTime());
    ClockRelease();
    std::uint32_t a = timeGetTime();
    std::uint32_t b = timeGetTime();
    // The unsigned difference stays right even if the running clock wraps between the two reads.
    EXPECT_LE(static_cast<std::uint32_t>(b - a), 1000u);
}

TEST(Random, FifteenBitValuesRepeatForASeed)
{
    SRand(1234);
    std::vector<int> first;
    bool high = false;
    for (int i = 0; i < 2000; ++i) {
        int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandMax);
        high = high || r > 16384;
        first.push_back(r);
    }
    // Values confined to the lower half would pass the range checks but fail here.
    EXPECT_TRUE(high);
    SRand(1234);
    for (int expected : first) ASSERT_EQ(expected, Rand());
    SRand(1235);
    EXPECT_NE(first[0], Rand());
}

} // namespace

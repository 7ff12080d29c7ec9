// SPDX-License-Identifier: GPL-3.0-or-later
// Running effects allocates nothing: every particle comes from the pool the
// collection allocated when it was made. Every operator new and malloc of
// this program is counted while the effects run (this program only: the
// replacements here and in CountedNew.cpp are linked into no other). It opens no display: with
// no OpenGL context the drawing calls do nothing, so whatever is counted is
// the effects' own. (The X connection that a context needs does not open
// reliably under a replaced malloc; DrawingAllocationTest covers drawing.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CountedNew.h"
#include "ScreenRun.h"

extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

// malloc and its kin are counted too (operator new is, in CountedNew.cpp).
extern "C" void* malloc(std::size_t size)
{
    Count();
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size)
{
    Count();
    return __libc_realloc(block, size);
}

extern "C" void free(void* block)
{
    __libc_free(block);
}

TEST(ParticleAllocation, TenThousandRunsAllocateNothingAfterConstruction)
{
    cScreenRun screen;
    ASSERT_NE(screen.burst, nullptr);
    ASSERT_NE(screen.flame, nullptr);
    screen.flame->texture = 1; // the textured path too
    // The counting itself works: a string of this length is allocated.
    counting = true;
    { std::string probe(200, 'x'); }
    counting = false;
    ASSERT_GT(allocations.load(), 0);
    allocations = 0;
    counting = true;
    while (screen.runs < 10000)
        screen.Frame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(screen.flame->liveCount, 0);
}

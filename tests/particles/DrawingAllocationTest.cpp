// Drawing effects in a real OpenGL context allocates nothing of ours. The
// driver allocates memory of its own through malloc while it draws, so only
// operator new, which all of the effects' code would use, is counted (in
// this program only: the replacements below are linked into no other).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "FeedbackCapture.h"
#include "ScreenRun.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> newCalls{0};
} // namespace

void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* block = __libc_malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* block) noexcept
{
    __libc_free(block);
}

void operator delete[](void* block) noexcept
{
    __libc_free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    __libc_free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    __libc_free(block);
}

TEST(ParticleDrawingAllocation, FramesAllocateNothingOfOurs)
{
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    cScreenRun screen;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char grey[3 * 4] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
    screen.flame->texture = static_cast<int>(texture);
    glEnable(GL_BLEND);
    // Warm up, so the driver has built whatever it keeps for this drawing.
    for (int i = 0; i < 100; ++i)
        screen.Frame();
    glFinish();
    // The counting itself works: a string of this length is allocated.
    counting = true;
    { std::string probe(200, 'x'); }
    counting = false;
    ASSERT_GT(newCalls.load(), 0);
    newCalls = 0;
    counting = true;
    for (int i = 0; i < 1500; ++i)
        screen.Frame();
    counting = false;
    glFinish();
    EXPECT_EQ(newCalls.load(), 0);
    EXPECT_GT(screen.runs, 50);
    glDisable(GL_BLEND);
    glDeleteTextures(1, &texture);
}

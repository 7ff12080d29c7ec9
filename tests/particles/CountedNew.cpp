// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountedNew.h"

#include <cstddef>
#include <new>
#include <thread>

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

namespace {
// The program's main thread, which draws the frames: set while the program
// starts, before any other thread exists.
const std::thread::id countedThread = std::this_thread::get_id();
} // namespace

void Count()
{
    if (counting.load(std::memory_order_relaxed) && std::this_thread::get_id() == countedThread)
        allocations.fetch_add(1, std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    Count();
    // A zero size asks for one byte, since new must return a non-null pointer.
    if (void* block = __libc_malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete[](void* block) noexcept { __libc_free(block); }
void operator delete(void* block, std::size_t) noexcept { __libc_free(block); }
void operator delete[](void* block, std::size_t) noexcept { __libc_free(block); }

/*
 * Both forms of new end in the single-object operator, which calls Count once and takes its block
 * from __libc_malloc; the deletes go straight to __libc_free and are not counted.
 */
#include "CountedNew.h"

#include <cstddef>
#include <new>

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void Count()
{
    if (counting.load(std::memory_order_relaxed))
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

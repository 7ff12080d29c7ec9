// SPDX-License-Identifier: GPL-3.0-or-later
// Counting allocations in the allocation tests: a program that links
// CountedNew.cpp has its global operator new and delete replaced, and every
// operator new made on the main thread (the one that draws the frames)
// while `counting` is on adds one to `allocations`; workers that search
// beside the frames (the solver's) allocate for themselves.
// Count() lets the program's own replacements (of malloc, say) count too.
// Each such test is a program of its own: the replacements reach every
// library the program loads.
#pragma once
#include <atomic>

extern std::atomic<bool> counting;
extern std::atomic<long> allocations;

// Adds one to allocations while counting is on.
void Count();

// What the replaced operators allocate and free with: the C library's own
// allocator, so that a replaced malloc does not count them twice.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);

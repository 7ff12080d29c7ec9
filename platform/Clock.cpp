// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"

#include <chrono>

namespace {
bool frozen = false;
std::uint32_t frozenValue = 0;
}

std::uint32_t timeGetTime()
{
    if (frozen) return frozenValue;
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days; an unsigned
    // difference stays right across the wrap: 5 - 4294967290 gives 11.
    return static_cast<std::uint32_t>(ms);
}

void ClockFreeze(std::uint32_t milliseconds)
{
    frozen = true;
    frozenValue = milliseconds;
}

void ClockAdvance(std::uint32_t milliseconds)
{
    frozenValue += milliseconds;
}

void ClockRelease()
{
    frozen = false;
}

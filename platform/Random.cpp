// SPDX-License-Identifier: GPL-3.0-or-later
#include "Random.h"

namespace {
// A linear congruential generator whose bits 16-30 make the result.
unsigned state = 1;
}

int Rand()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

void SRand(unsigned seed)
{
    state = seed;
}

int RandomBelow(int count)
{
    if (count <= 0)
        return 0;
    return static_cast<int>(static_cast<long long>(Rand()) * count / (kRandMax + 1));
}

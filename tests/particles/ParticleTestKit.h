// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the particle tests: a pool of records like a collection's,
// an effect whose every value is fixed (no randomness), and a white texture.
#pragma once
#include <GL/gl.h>

#include <vector>

#include "ParticleSystem.h"

// A pool of count records linked in order, as a collection makes it.
class cTestPool {
public:
    explicit cTestPool(int count);
    cParticle* pool = nullptr;
    int FreeCount() const;

private:
    std::vector<cParticle> records;
};

// Fixed values: one particle per millisecond up to total, born at pos, at
// rest, without force, living life ms, size 0.1, colour from opaque red to
// transparent blue.
void MakeDeterministic(cParticleSystem& effect, int total, int life);

// A 2 x 2 white texture (deleted by the caller).
GLuint MakeWhiteTexture();

// The modelview stack depth, for checking that drawing leaves it as it was.
GLint ModelviewDepth();

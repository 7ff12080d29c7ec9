// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParticleTestKit.h"

// Gives the particle tests a known start: a free list threaded through a vector's records, and an
// effect whose random ranges are each closed to one value. Updates take records from the list
// through pool, so FreeCount walks only what is left. The texture and depth helpers need a current
// GL context.
cTestPool::cTestPool(int count) : records(count)
{
    for (int i = 0; i + 1 < count; ++i)
        records[i].next = &records[i + 1];
    // With count 0 there is no last record to end the list at, so pool stays null.
    if (count > 0) {
        records[count - 1].next = nullptr;
        pool = records.data();
    }
}

int cTestPool::FreeCount() const
{
    int n = 0;
    for (const cParticle* p = pool; p; p = p->next)
        ++n;
    return n;
}

void MakeDeterministic(cParticleSystem& effect, int total, int life)
{
    effect.total = total;
    effect.emitsPerMsMin = effect.emitsPerMsMax = 1.0f;
    effect.rMin = effect.rMax = 0.0f;
    effect.speedMin = effect.speedMax = 0.0f;
    effect.force = {0.0f, 0.0f, 0.0f};
    effect.lifeMin = effect.lifeMax = static_cast<float>(life);
    effect.startSizeMin = effect.startSizeMax = 0.1f;
    effect.endSizeMin = effect.endSizeMax = 0.1f;
    effect.startColourMin = effect.startColourMax = {1.0f, 0.0f, 0.0f, 1.0f};
    effect.endColourMin = effect.endColourMax = {0.0f, 0.0f, 1.0f, 0.0f};
}

GLuint MakeWhiteTexture()
{
    const unsigned char white[2 * 2 * 3] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mip-maps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, white);
    return texture;
}

GLint ModelviewDepth()
{
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The step every frame of an effect shares, whether its particles are drawn
// one by one or collected for a batch: emits what the elapsed time owes,
// moves, colours and sizes the live particles, retires those whose life is
// over, and hands every particle to be shown to `drawn`. Private to the
// effect's own sources.
#pragma once
#include <cstdint>

#include "Clock.h"
#include "ParticleSystem.h"

template <class Sink>
inline void cParticleSystem::Advance(cParticle*& pool, bool update, Sink&& drawn)
{
    const std::uint32_t now = timeGetTime();

    if (update && !stopped) {
        std::int32_t elapsed = static_cast<std::int32_t>(now - lastUpdate);
        if (remaining > 0) {
            const std::int32_t before = remaining;
            remaining -= elapsed;
            if (remaining <= 0) {
                elapsed = before;
                stopped = true;
            }
        }
        // Negative rates or totals count as 0.
        const float rate = RandomRange(emitsPerMsMin, emitsPerMsMax);
        if (rate > 0.0f)
            toEmit += rate * static_cast<float>(elapsed);
        const std::int32_t most = total > 0 ? total : 0;
        if (toEmit > static_cast<float>(most))
            toEmit = static_cast<float>(most);
        // The bound is taken afresh from the decreasing debt before every
        // emission, so one update emits about half of what is owed.
        for (int i = 0; i < static_cast<int>(toEmit); ++i) {
            if (liveCount >= most || pool == nullptr)
                break;
            Emit(pool, now);
            toEmit -= 1.0f;
        }
        lastUpdate = now;
    }

    cParticle** link = &live;
    while (cParticle* particle = *link) {
        bool shown = true;
        if (update) {
            const std::uint32_t ageTicks = now - particle->birth;
            if (static_cast<std::int64_t>(ageTicks) < static_cast<std::int64_t>(particle->life)) {
                const float age = static_cast<float>(ageTicks);
                const float agePlusOne = static_cast<float>(ageTicks + 1);
                cVector3& position = particle->position;
                position.x = particle->origin.x + (particle->velocity.x + force.x * 0.5f * agePlusOne) * age;
                position.y = particle->origin.y + (particle->velocity.y + force.y * 0.5f * agePlusOne) * age;
                position.z = particle->origin.z + (particle->velocity.z + force.z * 0.5f * agePlusOne) * age;
                if (ejectorOn) {
                    position.x += (ejectorPos.x - position.x) * ejectorPower.x * age;
                    position.y += (ejectorPos.y - position.y) * ejectorPower.y * age;
                    position.z += (ejectorPos.z - position.z) * ejectorPower.z * age;
                }
                particle->colour.r = particle->startColour.r + particle->colourRate.r * age;
                particle->colour.g = particle->startColour.g + particle->colourRate.g * age;
                particle->colour.b = particle->startColour.b + particle->colourRate.b * age;
                particle->colour.a = particle->startColour.a + particle->colourRate.a * age;
                particle->size = particle->startSize + particle->sizeRate * age;
                link = &particle->next;
            } else {
                // Retired: back to the front of the pool. It is still drawn
                // once with the values of its last update; a particle of
                // life 0 never had one and is not drawn.
                *link = particle->next;
                particle->next = pool;
                pool = particle;
                --liveCount;
                shown = particle->life > 0;
            }
        } else {
            link = &particle->next;
        }
        if (shown)
            drawn(*particle);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A screen's worth of frames for the allocation tests: a short burst
// restarted at one of three places whenever it is over, as the menus do with
// their explosions, and an endless flame drawn on three tiles per frame,
// advanced on the first, as the playing screen does.
#pragma once
#include <GL/gl.h>

#include "Clock.h"
#include "ParticleManager.h"
#include "Random.h"
#include "TempGameFolder.h"

// A short burst and an endless flame pulled in by its ejector.
inline const char* const kScreenRunEffects =
    "[Burst]\n"
    "totalParticles=120\nemitsPerMsMin=4\nemitsPerMsMax=6\nduration=30\n"
    "lifeMin=60\nlifeMax=140\nspeedMin=0.001\nspeedMax=0.003\n"
    "[Flame]\n"
    "texture=textures/Blob.jpg\ntotalParticles=40\nemitsPerMsMin=0.1\nemitsPerMsMax=0.3\n"
    "lifeMin=100\nlifeMax=400\nrunEjector=1\n";

// Made once (the collection allocates its pool then); Frame runs one frame
// 20 ms after the last, counting the bursts that have ended in runs.
class cScreenRun {
public:
    cScreenRun()
    {
        folder.Write("Ini/Fx.ini", kScreenRunEffects);
        ClockFreeze(1000000);
        // The collection seeded the generator from the real clock when it was
        // made; a fixed seed makes every run the same frames. (The drawing
        // test needs that: the driver compiles code, with allocations of
        // its own, the first time a frame needs a new kind of drawing.)
        SRand(1);
        collection.Load("Ini/Fx.ini");
        burst = collection.Find("Burst");
        flame = collection.Find("Flame");
        flame->Start(-1);
    }
    ~cScreenRun() { ClockRelease(); }

    void Frame()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (!burst->IsActive()) {
            static const float places[3] = {0.9f, 0.0f, -0.9f};
            burst->pos.x = places[Rand() * 3 / 32768];
            burst->Start(-1);
        }
        burst->UpdateAndDraw(collection.pool, true);
        for (int tile = 0; tile < 3; ++tile) {
            glPushMatrix();
            glTranslatef(static_cast<float>(tile), 0.0f, 0.0f);
            flame->UpdateAndDraw(collection.pool, tile == 0);
            glPopMatrix();
        }
        ClockAdvance(20);
        const bool active = burst->IsActive();
        if (wasActive && !active)
            ++runs;
        wasActive = active;
    }

    TempGameFolder folder;
    cParticleManager collection{1000};
    cParticleSystem* burst = nullptr;
    cParticleSystem* flame = nullptr;
    int runs = 0;
    bool wasActive = true;
};


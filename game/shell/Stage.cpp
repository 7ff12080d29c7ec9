// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stage.h"

#include "Font.h"
#include "ParticleManager.h"

namespace {
// Builds and frees what every screen holds: its particle manager, its font, and its own reference
// to the audio device.
constexpr int kParticleCapacity = 1000;
}

cStage::cStage(RefPtr<AudioDevice> device, float /*soundVolume*/)
    : finished(false), particles(new cParticleManager(kParticleCapacity)), font(new cFont),
      device(std::move(device))
{
}

cStage::~cStage()
{
    delete particles;
    delete font;
    device = nullptr;
}

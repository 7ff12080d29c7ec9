// SPDX-License-Identifier: GPL-3.0-or-later
// The game's world (GameWorldTest.h) with the shell's sounds and music in the
// game folder, and the shell's process-wide objects as StartUp leaves them
// (audio device, settings, the switch sound), without a screen. The clock
// runs unless a test freezes it.
#pragma once
#include <gtest/gtest.h>

#include "GameWorldTest.h"
#include "GlTestContext.h"
#include "Shell.h"
#include "TempGameFolder.h"

class ShellFixture : public GameWorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the music, the sounds and a level set "Test" of three levels.
    void WriteGameFiles();

    bool SharesAudioDevice() const override { return false; }
};

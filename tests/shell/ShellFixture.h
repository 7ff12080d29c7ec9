// A game folder with the shell's sounds and music, a current OpenGL context,
// the audio device on SDL's dummy driver, the settings and the switch sound:
// the process-wide objects as StartUp leaves them, without a screen.
#pragma once
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "Shell.h"
#include "TempGameFolder.h"

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the music, the sounds and a level set "Test" of three levels.
    void WriteGameFiles();

    TempGameFolder folder;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The world a test of the game's screens runs in, shared by the shell, screen
// and playing tests: a temporary game folder as the working folder, a current
// OpenGL context with the state StartUp sets for every screen and its
// projection, the audio device on SDL's dummy driver with its log started,
// and the platform clock frozen where a test asks for it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Audio.h"
#include "TempGameFolder.h"

class GameWorldTest : public ::testing::Test {
protected:
    // Skips the test when there is no display to draw on.
    void SetUp() override;
    void TearDown() override;

    // Freezes the platform clock at start; TearDown releases it.
    static void FreezeClock(std::uint32_t start);
    // Writes a JPEG picture of one colour under textures/.
    void WritePicture(const std::string& name, unsigned char r, unsigned char g, unsigned char b,
                      int width = 64, int height = 64) const;
    // The RGB of a pixel of the back buffer, (x, y) from the bottom left.
    static std::vector<int> PixelAt(int x, int y);

    // False for tests that open and close the audio device themselves, as
    // the shell does; the shared device would keep it open between them.
    virtual bool SharesAudioDevice() const { return true; }

    TempGameFolder folder;
    // One device for the whole test program, opened at the first test that
    // shares it: opening SDL's mixer each time is slow.
    RefPtr<AudioDevice> device;
};

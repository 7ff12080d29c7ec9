// SPDX-License-Identifier: GPL-3.0-or-later
// What every front-screen test needs: the game's world (GameWorldTest.h)
// with the clock frozen, and small makers for the pictures, sounds, effects
// and level sets a screen reads.
#pragma once
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Audio.h"
#include "GameWorldTest.h"
#include "TempGameFolder.h"
#include "TestImages.h" // SolidJpeg
#include "TestSounds.h"

class ScreenTest : public GameWorldTest {
protected:
    // The clock value at which each test starts, unless it sets another.
    static constexpr std::uint32_t kStartClock = 1000000;

    void SetUp() override;

    // Bytes of a JPEG picture of vertical stripes of two colours, each
    // stripe this many pixels wide.
    static std::string StripedJpeg(int width, int height, int stripe);
    // Bytes of a JPEG picture of black and white squares, each this many
    // pixels wide, with a colour ramp over them so that no two rows or
    // columns look alike.
    static std::string CheckedJpeg(int width, int height, int square);
    // Bytes of a WAV sound: a quiet 440 Hz tone.
    static std::string ToneWav(int milliseconds) { return MakeWav(milliseconds, 440.0, 0.25); }
    // Writes an empty-looking sound under Wavs/ so that opening it succeeds.
    void WriteSound(const std::string& name) const;
    // A set file of this many bytes under Levels/.
    void WriteSet(const std::string& fileName, std::size_t bytes) const;
    // An effect section: a short burst far off-screen unless keys say otherwise.
    static std::string Effect(const std::string& name, const std::string& keys = "");

    // The RGB of the pixel at the middle of the window.
    static std::vector<int> Centre();
    // Every picture the front screens load, each plain in this colour.
    void WriteFrontPictures(int r, int g, int b) const;
    // Every effect file the front screens load, each holding these sections.
    void WriteFrontEffects(const std::string& sections) const;
};

// The view the game's reshape sets for a window of width x height: the
// viewport from the bottom left and the 45 degree perspective.
void SetView(int width, int height);

// The current blend function's factors.
GLint BlendSource();
GLint BlendDestination();

// What every front-screen test needs: a current OpenGL context with the
// state the game sets at start-up, a frozen clock, a temporary game folder,
// an audio device (SDL's dummy driver) whose use is logged, and small makers
// for the pictures, sounds, effects and level sets a screen reads.
#pragma once
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Audio.h"
#include "TempGameFolder.h"
#include "TestImages.h" // SolidJpeg
#include "TestSounds.h"

class ScreenTest : public ::testing::Test {
protected:
    // The clock value at which each test starts, unless it sets another.
    static constexpr std::uint32_t kStartClock = 1000000;

    void SetUp() override;
    void TearDown() override;

    // Bytes of a JPEG picture of vertical stripes of two colours, each
    // stripe this many pixels wide.
    static std::string StripedJpeg(int width, int height, int stripe);
    // Bytes of a JPEG picture of black and white squares, each this many
    // pixels wide, with a colour ramp over them so that no two rows or
    // columns look alike.
    static std::string CheckedJpeg(int width, int height, int square);
    // Bytes of a WAV sound: a quiet 440 Hz tone.
    static std::string ToneWav(int milliseconds) { return MakeWav(milliseconds, 440.0, 0.25); }
    // Writes a picture of one colour under textures/.
    void WritePicture(const std::string& name, unsigned char r, unsigned char g, unsigned char b,
                      int width = 64, int height = 64) const;
    // Writes an empty-looking sound under Wavs/ so that opening it succeeds.
    void WriteSound(const std::string& name) const;
    // A set file of this many bytes under Levels/.
    void WriteSet(const std::string& fileName, std::size_t bytes) const;
    // An effect section: a short burst far off-screen unless keys say otherwise.
    static std::string Effect(const std::string& name, const std::string& keys = "");

    // The RGB of the pixel at the middle of the window, or of (x, y) from
    // the bottom left.
    static std::vector<int> Centre();
    static std::vector<int> PixelAt(int x, int y);

    TempGameFolder folder;
    RefPtr<AudioDevice> device;
};

// The current blend function's factors.
GLint BlendSource();
GLint BlendDestination();

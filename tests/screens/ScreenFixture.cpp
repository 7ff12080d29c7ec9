// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenFixture.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Clock.h"
#include "GlTestContext.h"
#include "Shell.h"
#include "TestImages.h"

// Starts each front-screen test on a stopped clock and gives it inputs made in memory. The picture
// makers compute every pixel from its column and row and return JPEG bytes, while the writers put
// pictures, sounds, effect sections and level sets into the test's game folder, so a test calls
// them before it creates the screen that loads them. The remaining helpers read back a pixel or
// the blend state and set the view through OpenGL.
void ScreenTest::SetUp()
{
    GameWorldTest::SetUp();
    FreezeClock(kStartClock);
}

namespace {

// A picture whose pixel colours come from colourAt(x, row), rows top first,
// as JPEG bytes with libjpeg's usual 4:2:0 colour sampling.
template <class ColourAt>
std::string PictureJpeg(int width, int height, ColourAt colourAt)
{
    TestImage image(width, height);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            colourAt(x, row, image.At(x, row));
    return EncodeJpeg(image, Chroma::Half420);
}

} // namespace

std::string ScreenTest::StripedJpeg(int width, int height, int stripe)
{
    return PictureJpeg(width, height, [&](int x, int, unsigned char* rgb) {
        // With stripe 2, columns 0 and 1 are white, 2 and 3 black. The width must not be zero, as
        // it divides.
        const bool light = (x / stripe) % 2 == 0;
        rgb[0] = light ? 255 : 0;
        rgb[1] = light ? 255 : 0;
        rgb[2] = light ? 255 : 0;
    });
}

std::string ScreenTest::CheckedJpeg(int width, int height, int square)
{
    return PictureJpeg(width, height, [&](int x, int y, unsigned char* rgb) {
        const bool light = ((x / square) + (y / square)) % 2 == 0;
        // Only the dark squares carry the ramp, red growing with the column and green with the
        // row: at width 512, column 256 gives red 127.
        rgb[0] = light ? 255 : static_cast<unsigned char>(x * 255 / width);
        rgb[1] = light ? 255 : static_cast<unsigned char>(y * 255 / height);
        rgb[2] = light ? 200 : 0;
    });
}

void ScreenTest::WriteSound(const std::string& name) const { folder.Write("Wavs/" + name, ToneWav(200)); }

void ScreenTest::WriteSet(const std::string& fileName, std::size_t bytes) const
{
    folder.Write("Levels/" + fileName, std::string(bytes, 'V'));
}

// The keys are joined directly to the defaults, so they must end with a newline or their last line
// would merge with pos.x.
std::string ScreenTest::Effect(const std::string& name, const std::string& keys)
{
    // A 20 ms burst of particles living 50 ms, 100 units to the side unless
    // the keys place it elsewhere (later keys of the same name are ignored,
    // so the given ones come first).
    return "[" + name + "]\n" + keys +
           "pos.x=100\nduration=20\nlifeMin=50\nlifeMax=50\ntotalParticles=20\n"
           "emitsPerMsMin=1\nemitsPerMsMax=1\nspeedMin=0\nspeedMax=0\n";
}

std::vector<int> ScreenTest::Centre() { return PixelAt(GlTestContext::Width() / 2, GlTestContext::Height() / 2); }

GLint BlendSource()
{
    // Stays 0, which is also GL_ZERO, if the query fails.
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC, &value);
    return value;
}

GLint BlendDestination()
{
    GLint value = 0;
    glGetIntegerv(GL_BLEND_DST, &value);
    return value;
}

void ScreenTest::WriteFrontPictures(int r, int g, int b) const
{
    // The \xE9 is one Latin-1 byte, not UTF-8; the escape ends there because l is no hex digit.
    for (const char* picture : {"Mousse.jpg", "Font.jpg", "Quorin.jpg", "Presente.jpg", "Calbra.jpg", "Partie.jpg",
                                "Options.jpg", "Aide.jpg", "Quitter.jpg", "ChoixPartie.jpg", "LeftArrow.jpg",
                                "RightArrow.jpg", "Niveau.jpg", "Texte.jpg", "F\xE9licitations.jpg", "Spark.jpg"})
        WritePicture(picture, r, g, b);
}

void ScreenTest::WriteFrontEffects(const std::string& sections) const
{
    for (const char* file : {"Ini/Menu.ini", "Ini/Partie.ini", "Ini/OptionsPS.ini", "Ini/Congratulations.ini",
                             "Ini/Intro.ini"})
        folder.Write(file, sections);
}

void SetView(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    // gluPerspective multiplies the current matrix, so without this reset repeated calls would
    // pile up.
    glLoadIdentity();
    // The cast keeps the fraction: 640 by 480 gives 1.333, where integer division would give 1.
    gluPerspective(45.0, static_cast<float>(width) / height, 0.95, 1000.0);
    glMatrixMode(GL_MODELVIEW);
}

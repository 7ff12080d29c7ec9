// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellFixture.h"

#include <cstdlib>
#include <string>

#include "TestSounds.h"

// Fills the game folder with short generated sounds and a level file, then builds the shared audio
// device, settings and switch sound on top. The base SetUp must come first and the files before
// the sound is opened; TearDown releases everything before the base class cleans up.
void ShellFixture::WriteGameFiles()
{
    for (const char* name : {"intro.it", "menu.xm", "0.it", "1.it", "2.it", "3.it", "victoire0.xm", "victoire1.xm"})
        folder.Write(std::string("Music/") + name, MakeWav(2000));
    for (const char* name : {"pop.wav", "44mag.wav", "cloak.wav", "affair.wav", "tut.wav", "ball.wav", "cube.wav",
                             "Calbra.wav", "change.wav", "applaus.wav", "cannon.wav"})
        folder.Write(std::string("Wavs/") + name, MakeWav(50));
    // Three levels, each with walls round the edge, a ball, a crate and a flame.
    std::string level(192, 'V');
    for (int c = 0; c < 16; ++c)
        level[c] = level[c + 16 * 11] = 'W';
    for (int r = 0; r < 12; ++r)
        level[16 * r] = level[16 * r + 15] = 'W';
    // Cells are stored row by row, 16 to a row, so this is row 5, column 3.
    level[16 * 5 + 3] = 'B';
    level[16 * 5 + 9] = 'C';
    level[16 * 8 + 3] = 'F';
    folder.Write("Levels/Test.niv", level + level + level);
}

void ShellFixture::SetUp()
{
    setenv("CALBRA_NO_BROWSER", "1", 1);
    GameWorldTest::SetUp();
    // A skip in the base SetUp does not end this function by itself.
    if (IsSkipped())
        return;
    WriteGameFiles();
    audioDevice = OpenDevice();
    settings = new cSettings;
    OpenSoundEffect(audioDevice, "./Wavs/pop.wav", settings->GetSoundVolume(), popSound);
}

void ShellFixture::TearDown()
{
    delete currentStage;
    currentStage = nullptr;
    popSound = nullptr;
    music = nullptr;
    audioDevice = nullptr;
    delete settings;
    settings = nullptr;
    GameWorldTest::TearDown();
}

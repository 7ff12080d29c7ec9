// SPDX-License-Identifier: GPL-3.0-or-later
// The display mode setting: what "Resolution" means and which GLUT game-mode
// string it gives. No display is needed.
#include <gtest/gtest.h>

#include <climits>

#include "DisplayMode.h"
#include "TempGameFolder.h"

// Checks the path from the setting's text to a usable mode: the text is read from Ini/Options.ini,
// parsed into a cDisplayMode, then turned into a game-mode string or fitted to a screen as a
// window. Parsing, string and fitting are driven by tables of cases that need no file. The readers
// take no path, so the tests that use them make a TempGameFolder first and rewrite its options
// file between checks.
TEST(DisplayMode, ParsingTakesEachFieldThatMatchesAndZeroForTheRest)
{
    // In these rows configured holds only when width and height are both above zero, and windowed
    // exactly when depth is 0. The two are independent: 0x480:32@60 is neither.
    struct Case {
        const char* text;
        int width, height, depth, refresh;
        bool configured, windowed;
    };
    // Reading stops at the first mismatch and leaves the later fields 0: the capital X in
    // 1024X768:32@85 keeps width 1024 and loses the rest. Negative numbers are kept as read, and
    // one too large for an int becomes INT_MAX.
    const Case cases[] = {
        {"0x0:0@0", 0, 0, 0, 0, false, true},
        {"", 0, 0, 0, 0, false, true},
        {"garbage", 0, 0, 0, 0, false, true},
        {"640x480:0@0", 640, 480, 0, 0, true, true},
        {"800x600:0@60", 800, 600, 0, 60, true, true},
        {"1024x768:16@1", 1024, 768, 16, 1, true, false},
        {"1024x768:32@85", 1024, 768, 32, 85, true, false},
        {"1024x768:32", 1024, 768, 32, 0, true, false},
        {"1024x768", 1024, 768, 0, 0, true, true},
        {"1024", 1024, 0, 0, 0, false, true},                // no height: no size
        {"1024X768:32@85", 1024, 0, 0, 0, false, true},      // the separators are exact
        {" 800x 600: 16@ 75", 800, 600, 16, 75, true, false}, // blanks before a number, as scanf
        {"800x600:16@75Hz", 800, 600, 16, 75, true, false},   // the rest is not looked at
        // Sizes of nothing or less are not configured: the setup is offered.
        {"-640x480:0@0", -640, 480, 0, 0, false, true},
        {"640x0:0@0", 640, 0, 0, 0, false, true},
        {"320x-240:0@0", 320, -240, 0, 0, false, true},
        {"0x480:32@60", 0, 480, 32, 60, false, false},
        {"1x1:0@0", 1, 1, 0, 0, true, true},
        {"99999999999x480:0@0", INT_MAX, 480, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cDisplayMode mode = ParseDisplayMode(c.text);
        EXPECT_EQ(mode.width, c.width);
        EXPECT_EQ(mode.height, c.height);
        EXPECT_EQ(mode.depth, c.depth);
        EXPECT_EQ(mode.refresh, c.refresh);
        EXPECT_EQ(mode.Configured(), c.configured);
        EXPECT_EQ(mode.Windowed(), c.windowed);
    }
}

TEST(DisplayMode, GameModeStringDropsARefreshRateBelowTwo)
{
    // The parsed refresh rate decides whether the @ part stays, but the result is cut from the
    // text itself, which is why 60Hz keeps its letters.
    struct Case {
        const char* text;
        const char* gameMode;
    };
    const Case cases[] = {
        {"1024x768:32@85", "1024x768:32@85"},
        {"1024x768:16@75", "1024x768:16@75"},
        {"1024x768:16@1", "1024x768:16"},
        {"1024x768:32@0", "1024x768:32"},
        {"1024x768:32", "1024x768:32"},
        {"1024x768:32@-5", "1024x768:32"},
        {"800x600:24@60Hz", "800x600:24@60Hz"}, // passed as read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameModeString(c.text, ParseDisplayMode(c.text)), c.gameMode);
    }
}

TEST(DisplayMode, TheSettingIsReadFromTheOptionsFileCutTo19Characters)
{
    TempGameFolder folder;
    EXPECT_EQ(ReadDisplayModeText(), "0x0:0@0") << "no file";
    folder.Write("Ini/Options.ini", "[Music]\nVolume=3\n");
    EXPECT_EQ(ReadDisplayModeText(), "0x0:0@0") << "no key";
    // Section and key are found whatever their case.
    folder.Write("Ini/Options.ini", "[options]\nresolution=1024x768:32@85\n[Music]\nVolume=3\n");
    EXPECT_EQ(ReadDisplayModeText(), "1024x768:32@85");
    // The value has 21 characters; the first 19 end after 1200, so the refresh rate parses as
    // 1200, not 120000.
    folder.Write("Ini/Options.ini", "[Options]\nResolution=12345x67890:32@120000\n");
    EXPECT_EQ(ReadDisplayModeText(), "12345x67890:32@1200");
    EXPECT_EQ(ParseDisplayMode(ReadDisplayModeText()).refresh, 1200);
}

TEST(DisplayMode, AWindowIsHeldBetweenTheSmallestSizeAndTheScreenSideBySide)
{
    // Each side is clamped on its own: 4000x600 on a 1920x1080 screen becomes 1920x600. A screen
    // size of 0 lifts the upper bound only; the minimum still applies.
    struct Case {
        const char* text;
        int screenWidth, screenHeight;
        int width, height;
    };
    const Case cases[] = {
        {"640x480:0@0", 1920, 1080, 640, 480},
        {"1920x1080:0@0", 1920, 1080, 1920, 1080},
        {"2147483647x2147483647", 1920, 1080, 1920, 1080},
        {"4000x600", 1920, 1080, 1920, 600},
        {"800x5000", 1920, 1080, 800, 1080},
        {"2147483647x2147483647", 0, 0, 2147483647, 2147483647}, // screen unknown
        // Never below the smallest window the game draws in.
        {"1x1:0@0", 1920, 1080, kMinWindowWidth, kMinWindowHeight},
        {"100x900", 1920, 1080, kMinWindowWidth, 900},
        {"900x100", 0, 0, 900, kMinWindowHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cDisplayMode fitted = FitWindowToScreen(ParseDisplayMode(c.text), c.screenWidth, c.screenHeight);
        EXPECT_EQ(fitted.width, c.width);
        EXPECT_EQ(fitted.height, c.height);
        EXPECT_TRUE(fitted.Windowed());
    }
}

TEST(DisplayMode, FullScreenAndSwapIntervalAreReadWithTheirDefaultsAndFullScreenIsWritten)
{
    TempGameFolder folder;
    EXPECT_TRUE(ReadFullScreen(true)) << "no file: the fallback";
    EXPECT_FALSE(ReadFullScreen(false));
    EXPECT_EQ(ReadSwapInterval(), 1);
    folder.Write("Ini/Options.ini", "[Options]\nResolution=800x600:0@0\nSwapInterval=0\n[Music]\nVolume=3\n");
    EXPECT_EQ(ReadSwapInterval(), 0);
    ASSERT_TRUE(WriteFullScreen(true));
    // The fallback is the opposite of the value written, so a pass proves that the file was read.
    EXPECT_TRUE(ReadFullScreen(false));
    ASSERT_TRUE(WriteFullScreen(false));
    EXPECT_FALSE(ReadFullScreen(true));
    // The second write replaced the first value in place, and the new key went to the end of its
    // own section, ahead of [Music].
    EXPECT_EQ(folder.Read("Ini/Options.ini"),
              "[Options]\nResolution=800x600:0@0\nSwapInterval=0\nFullScreen=0\n[Music]\nVolume=3\n")
        << "one key added beside the others";
}

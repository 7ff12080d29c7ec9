// SPDX-License-Identifier: GPL-3.0-or-later
// The progress file and the settings store, as the screens use them.
#include "Progress.h"
#include "Settings.h"
#include "TempGameFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(Progress, MissingFileGivesDefaults)
{
    TempGameFolder folder;
    EXPECT_EQ("", ReadLastSetName());
    EXPECT_EQ(0, ReadMaxLevel("Alpha"));
    EXPECT_EQ(0, ReadLastLevel("Alpha"));
}

// Max is the highest level recorded so far and Nb is the latest. Recording 5, 2, 9, -1 gives Max
// 5, 5, 9, 9 and Nb 5, 2, 9, -1, so a negative level is stored in Nb but can't lower Max.
TEST(Progress, MaxNeverFallsAndNbFollowsEveryEnd)
{
    TempGameFolder folder;
    struct Step {
        int left, max, nb;
    } steps[] = {{5, 5, 5}, {2, 5, 2}, {9, 9, 9}, {-1, 9, -1}};
    for (const Step& s : steps) {
        RecordProgress("Alpha", s.left);
        EXPECT_EQ(s.max, ReadMaxLevel("Alpha")) << s.left;
        EXPECT_EQ(s.nb, ReadLastLevel("Alpha")) << s.left;
    }
    EXPECT_EQ("[Alpha]\nMax=9\nNb=-1\n", folder.Read("Ini/Niveaux.ini"));
}

TEST(Progress, SetsKeepTheirOwnSectionsAndShareByCase)
{
    TempGameFolder folder;
    WriteLastSetName("Alpha");
    RecordProgress("Alpha", 3);
    RecordProgress("Beta", 1);
    WriteLastSetName("Beta");
    // Section names match without regard to case, so this updates [Alpha]: Max stays 3, Nb falls
    // to 1, and the header keeps its first spelling.
    RecordProgress("ALPHA", 1);
    EXPECT_EQ("Beta", ReadLastSetName());
    EXPECT_EQ(3, ReadMaxLevel("alpha"));
    EXPECT_EQ(1, ReadLastLevel("Alpha"));
    EXPECT_EQ(1, ReadMaxLevel("Beta"));
    // The second WriteLastSetName replaced the value in place, so its section is still the first
    // and appears once.
    EXPECT_EQ("[:LastLevel]\nName=Beta\n[Alpha]\nMax=3\nNb=1\n[Beta]\nMax=1\nNb=1\n", folder.Read("Ini/Niveaux.ini"));
}

TEST(Progress, NameThatWouldInjectASectionIsNotWritten)
{
    TempGameFolder folder;
    RecordProgress("Alpha", 4);
    const std::string before = folder.Read("Ini/Niveaux.ini");
    // Either name would start an [Alpha] section through its line break, and the second even
    // carries a Max=0 line. Both writes must leave the file unchanged to the byte.
    RecordProgress("x]\n[Alpha", 0);
    WriteLastSetName("a\n[Alpha]\nMax=0");
    EXPECT_EQ(before, folder.Read("Ini/Niveaux.ini"));
    EXPECT_EQ(4, ReadMaxLevel("Alpha"));
}

TEST(Progress, EverySetNameKeepsItsProgressAndIsResumedAsItIs)
{
    // Names a file can have: blanks around them, quotes, ']' (which ends a
    // section name) and the characters of the form that keeps such names.
    const std::string names[] = {"Beta ", " Gamma", "\tDelta\t", "Be]ta",      "]",     "a]b]c",
                                 "[x]",   "%5D",    "100%",       "\"q\"",       "\"",    "x=y",
                                 ";c",    "#h",     "]%25",        "%]",    std::string(31, 'n') + " "};
    TempGameFolder folder;
    int level = 1;
    for (const std::string& name : names) {
        SCOPED_TRACE("[" + name + "]");
        WriteLastSetName(name);
        EXPECT_EQ(name, ReadLastSetName());
        // The higher level goes first so that Max and Nb end up different: the first name gets Max
        // 101 and Nb 1.
        RecordProgress(name, level + 100);
        RecordProgress(name, level);
        ++level;
    }
    // Each kept its own section: none was lost or overwritten by another.
    level = 1;
    // This second pass runs only after all names are written, since a clash shows only then. If
    // "]" (the fifth) and "%5D" (the eighth) shared a section, the fifth would read Max 108
    // instead of 105.
    for (const std::string& name : names) {
        SCOPED_TRACE("[" + name + "]");
        EXPECT_EQ(level + 100, ReadMaxLevel(name));
        EXPECT_EQ(level, ReadLastLevel(name));
        ++level;
    }
}

TEST(Progress, NamesWithBracketsShareBySurroundingBlanksAndCaseLikeOthers)
{
    TempGameFolder folder;
    RecordProgress("Beta]", 4);
    // Case and outer blanks are ignored for names with brackets as well, so both calls reach one
    // section: Max stays 4 and Nb becomes 2.
    RecordProgress(" BETA] ", 2);
    EXPECT_EQ(4, ReadMaxLevel("beta]"));
    EXPECT_EQ(2, ReadLastLevel("Beta]"));
    RecordProgress("Beta", 7);
    EXPECT_EQ(7, ReadMaxLevel(" Beta "));
    EXPECT_EQ(4, ReadMaxLevel("Beta]")) << "and never meet the set without ']'";
}

TEST(Progress, ExistingFilesReadAsBefore)
{
    TempGameFolder folder;
    // These sections must be found as they stand: "100%" has a percent sign but no escaped form,
    // and the blanks inside "[ Gamma ]" don't count as part of the name.
    const std::string before = "[:LastLevel]\nName=100%\n[Alpha]\nMax=5\nNb=2\n[100%]\nMax=1\nNb=0\n[ Gamma ]\nMax=3\n";
    folder.Write("Ini/Niveaux.ini", before);
    EXPECT_EQ("100%", ReadLastSetName());
    EXPECT_EQ(5, ReadMaxLevel("Alpha"));
    EXPECT_EQ(2, ReadLastLevel("Alpha"));
    EXPECT_EQ(1, ReadMaxLevel("100%"));
    EXPECT_EQ(3, ReadMaxLevel("Gamma"));
    // Only names that need it get quotes or another section form.
    WriteLastSetName("Beta ");
    RecordProgress("Be]ta", 3);
    RecordProgress("100%", 4);
    // The trailing blank of "Beta " would be lost without quotes. "100%" is updated in its plain
    // section instead of getting a second, escaped one, and [ Gamma ] is left alone.
    EXPECT_EQ("[:LastLevel]\nName=\"Beta \"\n[Alpha]\nMax=5\nNb=2\n[100%]\nMax=4\nNb=4\n[ Gamma ]\nMax=3\n"
              "[/Be%5Dta]\nMax=3\nNb=3\n",
              folder.Read("Ini/Niveaux.ini"));
}

TEST(Progress, LastSetNameKeepsAtMost32Characters)
{
    TempGameFolder folder;
    WriteLastSetName(std::string(40, 'n'));
    EXPECT_EQ(std::string(32, 'n'), ReadLastSetName());
}

TEST(Progress, ResetDeletesTheFileAndMissingIniFolderIsQuiet)
{
    TempGameFolder folder;
    RecordProgress("Alpha", 4);
    ResetProgress();
    EXPECT_FALSE(folder.Exists("Ini/Niveaux.ini"));
    EXPECT_EQ(0, ReadMaxLevel("Alpha"));
    // With the folder gone, recording neither fails loudly nor creates it again, and a reset with
    // nothing to delete passes quietly.
    std::filesystem::remove_all(folder.Path() + "/Ini");
    RecordProgress("Alpha", 4);
    ResetProgress();
    EXPECT_FALSE(folder.Exists("Ini"));
}

TEST(Settings, DefaultsToFullVolume)
{
    TempGameFolder folder;
    cSettings settings;
    EXPECT_EQ(1.0f, settings.GetMusicVolume());
    EXPECT_EQ(1.0f, settings.GetSoundVolume());
}

TEST(Settings, EveryLevelSurvivesSaveAndReload)
{
    TempGameFolder folder;
    for (std::uint16_t level = 0; level <= 10; ++level) {
        cSettings settings;
        settings.SetMusicVolume(level);
        // Sound runs opposite to music, so mixing up the two values would show at every level but
        // 5.
        settings.SetSoundVolume(static_cast<std::uint16_t>(10 - level));
        settings.Save();
        cSettings reloaded;
        // EXPECT_EQ allows no rounding difference, so the expected volume is computed as the level
        // times 0.1f rather than written as a decimal.
        EXPECT_EQ(static_cast<float>(level) * 0.1f, reloaded.GetMusicVolume()) << level;
        EXPECT_EQ(static_cast<float>(10 - level) * 0.1f, reloaded.GetSoundVolume()) << level;
    }
    cSettings settings;
    settings.SetMusicVolume(7);
    settings.SetSoundVolume(3);
    settings.Save();
    EXPECT_EQ("[Music]\nVolume=7\n[Sound]\nVolume=3\n", folder.Read("Ini/Options.ini"));
}

TEST(Settings, KeepsResolutionAndReadsOddValues)
{
    TempGameFolder folder;
    // A stored 0 must stay silence and not turn into the default, and 12 is read as 1.2 without
    // being clamped to full volume. Saving must then write both back and keep the Resolution key,
    // which this test never sets.
    folder.Write("Ini/Options.ini", "[Options]\nResolution=800x600:0@0\n[Music]\nVolume=0\n[Sound]\nVolume=12\n");
    cSettings settings;
    EXPECT_EQ(0.0f, settings.GetMusicVolume());
    EXPECT_FLOAT_EQ(1.2f, settings.GetSoundVolume());
    settings.Save();
    EXPECT_EQ("[Options]\nResolution=800x600:0@0\n[Music]\nVolume=0\n[Sound]\nVolume=12\n",
              folder.Read("Ini/Options.ini"));
}

TEST(Settings, DeadEndWarningIsOnUnlessTheFileSaysOffAndIsWrittenOnlyWhenChanged)
{
    TempGameFolder folder;
    // A missing key means on. Otherwise the value counts as a number, where 0 is off and any other
    // number is on; "x" has no digits and reads as off. Section and key match in any case.
    const struct {
        const char* file;
        bool expected;
    } cases[] = {{"", true}, {"[Options]\nDeadEndWarning=0\n", false}, {"[options]\ndeadendwarning=1\n", true},
                 {"[Options]\nDeadEndWarning=x\n", false}, {"[Options]\nDeadEndWarning=7\n", true}};
    for (const auto& c : cases) {
        folder.Write("Ini/Options.ini", c.file);
        EXPECT_EQ(c.expected, ReadDeadEndWarning()) << c.file;
        // The setting can be read alone or through cSettings, and both ways must agree.
        EXPECT_EQ(c.expected, cSettings().deadEndWarning) << c.file;
    }
    folder.Write("Ini/Options.ini", "[Music]\nVolume=3\n[Sound]\nVolume=4\n");
    cSettings settings;
    settings.Save();
    // The warning still has the value it was loaded with, so saving adds no [Options] section.
    // Once it is changed below, the section is appended after the existing ones.
    EXPECT_EQ("[Music]\nVolume=3\n[Sound]\nVolume=4\n", folder.Read("Ini/Options.ini"));
    settings.deadEndWarning = false;
    settings.Save();
    EXPECT_EQ("[Music]\nVolume=3\n[Sound]\nVolume=4\n[Options]\nDeadEndWarning=0\n", folder.Read("Ini/Options.ini"));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Path resolution without regard to case, file search, deletion.
#include "Files.h"
#include "Programs.h"
#include "TempGameFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(Files, ResolvesEachComponentWithoutRegardToCase)
{
    TempGameFolder folder;
    folder.Write("textures/Font.jpg", "x");
    folder.Write("Levels/Easy.niv", "x");
    folder.Write("textures/Congratulations\xC3\xA9.jpg", "u");
    // A part that exists takes its spelling from the disk, and a part that does not stays as
    // asked: LEVELS becomes Levels while New.niv is kept. A leading ./ is neither added nor
    // dropped. The accented letter is found both from the single byte E9 and from its UTF-8 form
    // C3 A9.
    struct Case {
        const char *asked, *found;
    } cases[] = {
        {"./levels/Easy.niv", "./Levels/Easy.niv"},
        {"./TEXTURES/FONT.JPG", "./textures/Font.jpg"},
        {"textures/font.jpg", "textures/Font.jpg"},
        {"./TEXTURES/CONGRATULATIONS\xE9.JPG", "./textures/Congratulations\xC3\xA9.jpg"},
        {"./TEXTURES/CONGRATULATIONS\xC3\xA9.JPG", "./textures/Congratulations\xC3\xA9.jpg"},
        {"./LEVELS/New.niv", "./Levels/New.niv"},
        {"./Nothing/here.txt", "./Nothing/here.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, ResolvePath(c.asked)) << c.asked;
    EXPECT_TRUE(PathExists("./TEXTURES"));
    EXPECT_FALSE(PathExists("./LEVELS/New.niv"));
}

TEST(Files, FindsFilesByExtensionInNameOrder)
{
    TempGameFolder folder;
    // sub.niv is a folder here, so it must be left out although its name fits the pattern.
    for (const char* name : {"Levels/b.niv", "Levels/A.NIV", "Levels/c.niv", "Levels/notes.txt", "Levels/sub.niv/x"})
        folder.Write(name, "x");
    EXPECT_EQ((std::vector<std::string>{"A.NIV", "b.niv", "c.niv"}), FindFiles("./levels", "*.niv"));
    EXPECT_TRUE(FindFiles("./Missing", "*.niv").empty());
}

TEST(Files, RemovesFilesAndReportsSizes)
{
    TempGameFolder folder;
    folder.Write("Ini/Niveaux.ini", "12345");
    EXPECT_EQ(5, FileSize("./ini/niveaux.ini"));
    EXPECT_TRUE(RemoveFile("./INI/Niveaux.ini"));
    EXPECT_FALSE(folder.Exists("Ini/Niveaux.ini"));
    EXPECT_FALSE(RemoveFile("./Ini/Niveaux.ini"));
    // A missing file gives -1, which keeps it apart from an empty one.
    EXPECT_EQ(-1, FileSize("./Ini/Niveaux.ini"));
}

TEST(Programs, StartsProgramWithArgumentsUntouched)
{
    TempGameFolder folder;
    // A tiny program that writes its arguments to a file; the arguments hold
    // characters a shell would act on.
    folder.Write("tool.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/out.txt\"\n");
    ASSERT_EQ(0, ::system(("chmod +x " + folder.Path() + "/tool.sh").c_str()));
    ASSERT_TRUE(StartProgram("./TOOL.sh", {"a b", "$(touch pwned)", ";ls"}));
    // The program runs on its own: wait (up to two seconds) until its file
    // holds everything, however slowly it was written.
    const std::string expected = "a b|$(touch pwned)|;ls|";
    for (int i = 0; i < 200 && folder.Read("out.txt") != expected; ++i) ::usleep(10000);
    EXPECT_EQ(expected, folder.Read("out.txt"));
    EXPECT_FALSE(folder.Exists("pwned"));
    EXPECT_FALSE(StartProgram("./missing-program", {}));
}

} // namespace

// The private-profile calls against real files in a temporary game folder.
#include "Ini.h"
#include "TempGameFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kFile = "./Ini/Test.ini";

std::string ReadString(const char* section, const char* key, unsigned size = 260, const char* def = "dflt")
{
    // The x filling makes sure that the text ends where the call put its zero and not at one left
    // in the buffer. The size must be at least 1 to hold that zero.
    std::vector<char> buffer(size, 'x');
    GetPrivateProfileStringA(section, key, def, buffer.data(), size, kFile);
    return buffer.data();
}

std::vector<std::string> SectionNames(unsigned size)
{
    // One byte more than the call is told about.
    std::vector<char> buffer(size + 1, 'x');
    GetPrivateProfileSectionNamesA(buffer.data(), size, kFile);
    std::vector<std::string> names;
    // Names follow each other, each with its own zero, and an empty name ends the list. With A and
    // Bee the steps are 2 and 4 bytes, and the next byte is the final zero.
    for (const char* p = buffer.data(); *p; p += names.back().size() + 1) names.emplace_back(p);
    return names;
}

// Each test gets its own temporary folder, and kFile, a relative name, leads to the files written
// there. The Ini folder has to be present from the start, since some tests write through the
// profile calls before anything else.
class IniTest : public ::testing::Test {
protected:
    TempGameFolder folder;
};

TEST_F(IniTest, ReadsValuesIgnoringCaseOfNamesAndBlanks)
{
    folder.Write("Ini/Test.ini", "[music]\r\n  VOLUME =  7  \r\n[Sound]\nvolume=3\n");
    EXPECT_EQ(7, GetPrivateProfileIntA("Music", "Volume", 10, kFile));
    EXPECT_EQ(3, GetPrivateProfileIntA("SOUND", "Volume", 10, kFile));
    EXPECT_EQ("7", ReadString("Music", "volume"));
    // Names asked with blanks around them match as they would be written.
    EXPECT_EQ("7", ReadString(" Music ", " volume"));
    // The blanks are trimmed on writing too, so this replaces the existing VOLUME line; a second
    // key would leave the 7 in front and the next read would return it.
    ASSERT_TRUE(WritePrivateProfileStringA(" Music", "Volume ", "5", kFile));
    EXPECT_EQ(5, GetPrivateProfileIntA("Music", "Volume", 10, kFile));
}

TEST_F(IniTest, DefaultsForMissingFileSectionOrKey)
{
    // Nothing has been written yet, so these two reads meet a missing file.
    EXPECT_EQ("dflt", ReadString("Options", "Resolution"));
    EXPECT_EQ(10, GetPrivateProfileIntA("Music", "Volume", 10, kFile));
    folder.Write("Ini/Test.ini", "[Music]\nVolume=4\n");
    EXPECT_EQ("dflt", ReadString("Sound", "Volume"));
    EXPECT_EQ(-5, GetPrivateProfileIntA("Music", "Other", -5, kFile));
}

TEST_F(IniTest, IntegerReadsLeadingNumberOrZero)
{
    struct Case {
        const char* text;
        // A key that exists but holds no number gives 0, not the default 77, which is kept for
        // missing keys. A number too large for an int stops at the highest int.
        int expected;
    } cases[] = {{"42", 42}, {"-1", -1}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"+8", 8}, {"99999999999", 2147483647}};
    for (const Case& c : cases) {
        folder.Write("Ini/Test.ini", std::string("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(c.expected, GetPrivateProfileIntA("S", "K", 77, kFile)) << c.text;
    }
}

TEST_F(IniTest, ValueIsCutToBufferSizeLessOne)
{
    folder.Write("Ini/Test.ini", "[Options]\nResolution=1024x768:32@85extra-long\n");
    // Of the 20 bytes one is for the final zero, so 19 characters remain. With a size of 1 only
    // the zero fits.
    EXPECT_EQ("1024x768:32@85extra", ReadString("Options", "Resolution", 20));
    EXPECT_EQ("", ReadString("Options", "Resolution", 1));
}

TEST_F(IniTest, ValuesWithOuterBlanksOrQuotesComeBackAsWritten)
{
    // Quotes are added in two cases: when a blank or tab stands at either end, which reading would
    // trim, and when the value already has a pair of double quotes around it, which reading would
    // drop. A lone quote or single quotes need no such help.
    struct Case {
        const char* value;
        const char* line; // as it stands in the file
    } cases[] = {
        {"Beta ", "K=\"Beta \""}, {" Beta", "K=\" Beta\""}, {"\tx\t", "K=\"\tx\t\""}, {"   ", "K=\"   \""},
        {"\"q\"", "K=\"\"q\"\""}, {"\"", "K=\""},      {"x\"", "K=x\""},          {"\"x", "K=\"x"},
        {"a b", "K=a b"},          {"plain", "K=plain"}, {"", "K="},                 {"'s'", "K='s'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        folder.Write("Ini/Test.ini", "[S]\nK=old\n");
        ASSERT_TRUE(WritePrivateProfileStringA("S", "K", c.value, kFile));
        EXPECT_EQ(std::string("[S]\n") + c.line + "\n", folder.Read("Ini/Test.ini"));
        EXPECT_EQ(c.value, ReadString("S", "K"));
    }
}

TEST_F(IniTest, OnePairOfQuotesAroundAValueIsDroppedOnReading)
{
    // Blanks outside the quotes go first, then one pair, so four quotes leave two. A quote without
    // a partner at the other end is part of the value, and one character alone is not a pair.
    struct Case {
        const char* line;
        const char* value;
    } cases[] = {
        {"K = \"  spaced  \"  ", "  spaced  "}, {"K=\"\"", ""},   {"K=\"a", "\"a"},   {"K=a\"", "a\""},
        {"K=\"\"\"\"", "\"\""},                  {"K=\"", "\""}, {"K='a'", "'a'"},   {"K=\"a\"b", "\"a\"b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        folder.Write("Ini/Test.ini", std::string("[S]\n") + c.line + "\n");
        EXPECT_EQ(c.value, ReadString("S", "K"));
    }
    // Integers too; the quotes do not count against the buffer.
    folder.Write("Ini/Test.ini", "[S]\nN=\"42\"\nK=\"abcdef \"\n");
    EXPECT_EQ(42, GetPrivateProfileIntA("S", "N", 0, kFile));
    // Size 5 leaves room for abcd and the zero. Size 8 just holds the seven characters of the
    // value, including its last blank, and the zero.
    EXPECT_EQ("abcd", ReadString("S", "K", 5));
    EXPECT_EQ("abcdef ", ReadString("S", "K", 8));
}

// A write has to keep the other lines, so it needs the old content first. If an unreadable file
// were taken for an empty one, the write would replace it and lose everything in it; it must fail
// instead.
TEST_F(IniTest, FileThatExistsButCannotBeReadIsLeftAsItIs)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::path(folder.Path()) / "Ini" / "Test.ini";
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    } cases[] = {
        // Opening fails: the name leads round in a circle.
        {"link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }},
        // Opening works, reading fails with an I/O error.
        {"link to a file that fails on read", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }},
        // Stops reading only when not run as root.
        {"no read permission",
         [](const fs::path& f) {
             // The stream is a temporary and closes at the end of this statement, before the
             // permissions are changed.
             std::ofstream(f) << "[Other]\nKey=kept\n";
             fs::permissions(f, fs::perms::owner_write);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(file);
        auto cleanUp = [&file] {
            // Links are looked at without following them, because setting permissions through one
            // would act on its target.
            if (fs::is_regular_file(fs::symlink_status(file)))
                fs::permissions(file, fs::perms::owner_all);
            fs::remove_all(file);
        };
        std::FILE* probe = std::fopen(file.c_str(), "rb");
        // Opening alone proves little: a folder can often be opened for reading and fails only
        // when a byte is asked for.
        const bool readable = probe && std::fgetc(probe) != EOF;
        if (probe)
            std::fclose(probe);
        if (readable) {
            cleanUp();
            continue; // readable after all (root ignores permissions)
        }
        // The state of the link itself is kept, so a write that swaps the link for a plain file is
        // noticed.
        const fs::file_status before = fs::symlink_status(file);
        const std::string target = fs::is_symlink(before) ? fs::read_symlink(file).string() : "";
        EXPECT_FALSE(WritePrivateProfileStringA("Music", "Volume", "3", kFile));
        const fs::file_status after = fs::symlink_status(file);
        EXPECT_EQ(before.type(), after.type());
        if (fs::is_symlink(after)) {
            EXPECT_EQ(target, fs::read_symlink(file).string());
        }
        EXPECT_EQ(10, GetPrivateProfileIntA("Music", "Volume", 10, kFile)) << "reads give the defaults";
        if (fs::is_regular_file(after)) {
            // Read permission is given back only now, after the write has been refused, so that
            // the content can be compared.
            fs::permissions(file, fs::perms::owner_all);
            EXPECT_EQ("[Other]\nKey=kept\n", folder.Read("Ini/Test.ini"));
        }
        // A failed write must also clear up any file it used on the way, so the folder may hold
        // nothing but Test.ini.
        std::vector<std::string> leftovers;
        for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
            leftovers.push_back(entry.path().filename().string());
        EXPECT_EQ(std::vector<std::string>{"Test.ini"}, leftovers) << "no temporary file is left";
        cleanUp();
    }
}

TEST_F(IniTest, FirstOfDuplicateKeysAndSectionsWins)
{
    // The sections A and a count as the same name, so there are three candidates, and the first
    // one gives 1.
    folder.Write("Ini/Test.ini", "[A]\nK=1\nK=2\n[a]\nK=3\n");
    EXPECT_EQ(1, GetPrivateProfileIntA("A", "K", 0, kFile));
}

TEST_F(IniTest, WritingOneKeyKeepsEveryOtherLine)
{
    const std::string before = "; progress\n[Alpha]\nMax=5\nNb=2\n\n[:LastLevel]\nName=Alpha\n";
    folder.Write("Ini/Test.ini", before);
    // The key line takes the caller's spelling, nb, while the section header stays as Alpha. The
    // comment, the blank line and the other section are kept byte for byte.
    ASSERT_TRUE(WritePrivateProfileStringA("alpha", "nb", "3", kFile));
    EXPECT_EQ("; progress\n[Alpha]\nMax=5\nnb=3\n\n[:LastLevel]\nName=Alpha\n", folder.Read("Ini/Test.ini"));

    // A new key goes after the last key of its section and before the blank line that follows. A
    // new section goes to the end of the file.
    ASSERT_TRUE(WritePrivateProfileStringA("Alpha", "Extra", "x", kFile));
    ASSERT_TRUE(WritePrivateProfileStringA("Beta", "Max", "0", kFile));
    EXPECT_EQ("; progress\n[Alpha]\nMax=5\nnb=3\nExtra=x\n\n[:LastLevel]\nName=Alpha\n[Beta]\nMax=0\n",
              folder.Read("Ini/Test.ini"));
}

TEST_F(IniTest, WriteCreatesFileButNotFolder)
{
    ASSERT_TRUE(WritePrivateProfileStringA("Music", "Volume", "7", kFile));
    EXPECT_EQ("[Music]\nVolume=7\n", folder.Read("Ini/Test.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA("Music", "Volume", "7", "./NoFolder/Test.ini"));
    EXPECT_FALSE(folder.Exists("NoFolder"));
}

TEST_F(IniTest, WriteRefusesTextThatWouldChangeTheStructure)
{
    const std::string before = "[Alpha]\nMax=1\n";
    folder.Write("Ini/Test.ini", before);
    // Refused are line breaks in any part, a closing bracket in a section, an equals sign in a
    // key, a key that starts like a section or a comment, and names that are empty or only blanks.
    struct Case {
        const char *section, *key, *value;
    } refused[] = {
        {"Evil]\n[:LastLevel", "Name", "x"}, {"Evil\n[X]", "Max", "1"}, {"Ev]il", "Max", "1"},
        {"Alpha", "Max=9\nNb", "1"},         {"Alpha", "K=V", "1"},    {"Alpha", "Max", "1\n[X]\nY=2"},
        {"Alpha", "Max", "1\r"},             {"Alpha", "[X", "1"},     {"Alpha", ";c", "1"},
        {"", "Max", "1"},                    {"Alpha", "", "1"},        {"Alpha", "  ", "1"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, kFile)) << c.section << "/" << c.key;
        EXPECT_EQ(before, folder.Read("Ini/Test.ini"));
    }
}

TEST_F(IniTest, SectionNamesInFileOrderAndCutWhenTooSmall)
{
    folder.Write("Ini/Test.ini", "[A]\nk=1\n[Bee]\n[C]\n");
    EXPECT_EQ((std::vector<std::string>{"A", "Bee", "C"}), SectionNames(2600));
    // "A\0Bee\0" plus the final zero fits in 7 bytes, "C" does not.
    EXPECT_EQ((std::vector<std::string>{"A", "Bee"}), SectionNames(7));
    // Even the shortest name needs three bytes, its letter, its zero and the final zero, so two
    // bytes give an empty list.
    EXPECT_EQ((std::vector<std::string>{}), SectionNames(2));
    folder.Write("Ini/Test.ini", "");
    EXPECT_EQ((std::vector<std::string>{}), SectionNames(2600));
}

TEST_F(IniTest, SurvivesBinaryHugeAndUnterminatedFiles)
{
    std::string binary(4096, '\0');
    // As 37 is odd, the products run through all 256 byte values, zeros and line ends included,
    // and repeat after that.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37);
    std::string huge = "[S]\nK=" + std::string(1 << 20, 'v');
    for (const std::string& content : {binary, huge, std::string("[S]\nK=5"), std::string("[S")}) {
        folder.Write("Ini/Test.ini", content);
        std::string value = ReadString("S", "K", 20);
        EXPECT_LE(value.size(), 19u);
        (void)SectionNames(64);
        // Whatever the file held, a key written to it must be found again, even when the last line
        // has no line end or the section header is not closed.
        ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "6", kFile));
        EXPECT_EQ(6, GetPrivateProfileIntA("S", "K", 0, kFile));
    }
}

TEST_F(IniTest, FileNameFoundWithoutRegardToCase)
{
    folder.Write("Ini/Options.ini", "[Music]\nVolume=2\n");
    EXPECT_EQ(2, GetPrivateProfileIntA("Music", "Volume", 10, "./ini/OPTIONS.INI"));
    // The write has to change the file found under the other spelling; creating a second one would
    // leave Options.ini with its old value.
    ASSERT_TRUE(WritePrivateProfileStringA("Music", "Volume", "3", "./INI/options.ini"));
    EXPECT_EQ("[Music]\nVolume=3\n", folder.Read("Ini/Options.ini"));
}

} // namespace

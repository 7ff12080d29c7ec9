// SPDX-License-Identifier: GPL-3.0-or-later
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

// Exercises the calls that read and write an ini file, using real files in a folder made for each
// test. A test usually writes the raw text, reads or changes it through the calls, and then
// compares the value or the whole file byte for byte. Two helpers turn the buffer interface into
// strings, and a second fixture repeats one scenario for several encodings and line endings. The
// paths are relative, so they depend on the temporary folder being the current one while its
// object lives.
constexpr const char* kFile = "./Ini/Test.ini";

// Reads one value through a buffer of exactly the given size, which includes the closing zero. The
// default text differs from an empty string, so a missing key can be told from a key with no
// value.
std::string ReadString(const char* section, const char* key, unsigned size = 260, const char* def = "dflt")
{
    // Filled with x so that the closing zero must come from the call and not from a buffer that
    // was zero to begin with.
    std::vector<char> buffer(size, 'x');
    GetPrivateProfileStringA(section, key, def, buffer.data(), size, kFile);
    return buffer.data();
}

// Unpacks the list of names, each closed by a zero and the whole list by one more zero. The buffer
// has one byte more than the call is told about.
std::vector<std::string> SectionNames(unsigned size)
{
    std::vector<char> buffer(size + 1, 'x');
    GetPrivateProfileSectionNamesA(buffer.data(), size, kFile);
    std::vector<std::string> names;
    // The step runs after the body, so names.back() is the name just read and p moves past it and
    // its zero. The loop ends at the empty name that closes the list.
    for (const char* p = buffer.data(); *p; p += names.back().size() + 1) names.emplace_back(p);
    return names;
}

class IniTest : public ::testing::Test {
protected:
    // A new folder is made for each test, and it already holds an Ini folder, as
    // WriteCreatesFileButNotFolder shows by writing there without making one.
    TempGameFolder folder;
};

TEST_F(IniTest, ReadsValuesIgnoringCaseOfNamesAndBlanks)
{
    // Both sections have a volume key, so 7 and 3 also show that a key is looked for within its
    // own section. The text mixes both kinds of line ending on purpose.
    folder.Write("Ini/Test.ini", "[music]\r\n  VOLUME =  7  \r\n[Sound]\nvolume=3\n");
    EXPECT_EQ(7, GetPrivateProfileIntA("Music", "Volume", 10, kFile));
    EXPECT_EQ(3, GetPrivateProfileIntA("SOUND", "Volume", 10, kFile));
    EXPECT_EQ("7", ReadString("Music", "volume"));
    // Names asked with blanks around them match as they would be written.
    EXPECT_EQ("7", ReadString(" Music ", " volume"));
    ASSERT_TRUE(WritePrivateProfileStringA(" Music", "Volume ", "5", kFile));
    // The first of two equal keys wins on reading, so a write that had added a second line instead
    // of changing the first would still give 7 here.
    EXPECT_EQ(5, GetPrivateProfileIntA("Music", "Volume", 10, kFile));
}

TEST_F(IniTest, DefaultsForMissingFileSectionOrKey)
{
    EXPECT_EQ("dflt", ReadString("Options", "Resolution"));
    EXPECT_EQ(10, GetPrivateProfileIntA("Music", "Volume", 10, kFile));
    folder.Write("Ini/Test.ini", "[Music]\nVolume=4\n");
    EXPECT_EQ("dflt", ReadString("Sound", "Volume"));
    EXPECT_EQ(-5, GetPrivateProfileIntA("Music", "Other", -5, kFile));
}

TEST_F(IniTest, IntegerReadsLeadingNumberOrZero)
{
    // The default of 77 is for a missing key and never for a bad value: a key that is present but
    // has no leading number gives 0. A number too large for an int stops at 2147483647.
    struct Case {
        const char* text;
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
    // A size of 20 leaves room for 19 characters and the zero, so the value ends after "extra". A
    // size of 1 holds the zero alone.
    EXPECT_EQ("1024x768:32@85extra", ReadString("Options", "Resolution", 20));
    EXPECT_EQ("", ReadString("Options", "Resolution", 1));
}

// Reading drops outer blanks and one pair of outer quotes, so writing adds a pair where the value
// would otherwise lose something. A quote at one end only is no pair and needs none added.
TEST_F(IniTest, ValuesWithOuterBlanksOrQuotesComeBackAsWritten)
{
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

// The blanks outside the quotes go first, then a single pair of quotes: four quotes become two.
// One quote alone cannot be both ends of a pair and is kept.
TEST_F(IniTest, OnePairOfQuotesAroundAValueIsDroppedOnReading)
{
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
    // The quotes are dropped before the value is cut, so a size of 5 gives four letters. The full
    // value has seven characters with its blank and fits in 8.
    EXPECT_EQ("abcd", ReadString("S", "K", 5));
    EXPECT_EQ("abcdef ", ReadString("S", "K", 8));
}

// A file that cannot be read must not be taken for an empty one, since writing would then replace
// its contents with the new key alone. Each case makes such an entry, tries a write and checks
// that the entry is still what it was.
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
             // The stream is a temporary and closes at the end of this statement, so the text is
             // in the file before the read permission is taken away.
             std::ofstream(f) << "[Other]\nKey=kept\n";
             fs::permissions(f, fs::perms::owner_write);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(file);
        // Looks at the entry itself and does not follow a link, because changing permissions
        // through a link would act on its target. remove_all likewise deletes the link and not
        // what it leads to.
        auto cleanUp = [&file] {
            if (fs::is_regular_file(fs::symlink_status(file)))
                fs::permissions(file, fs::perms::owner_all);
            fs::remove_all(file);
        };
        // Finds out by reading one byte whether this run can read the entry. Opening is not proof
        // enough: a folder can be opened this way on Linux and fails at the first read.
        std::FILE* probe = std::fopen(file.c_str(), "rb");
        const bool readable = probe && std::fgetc(probe) != EOF;
        if (probe)
            std::fclose(probe);
        if (readable) {
            cleanUp();
            continue; // readable after all (root ignores permissions)
        }
        // The type is taken without following links, so a link replaced by a regular file would
        // show up as a change below.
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
            // Read permission has to be given back before the test itself can compare the
            // contents.
            fs::permissions(file, fs::perms::owner_all);
            EXPECT_EQ("[Other]\nKey=kept\n", folder.Read("Ini/Test.ini"));
        }
        std::vector<std::string> leftovers;
        for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
            leftovers.push_back(entry.path().filename().string());
        EXPECT_EQ(std::vector<std::string>{"Test.ini"}, leftovers) << "no temporary file is left";
        cleanUp();
    }
}

TEST_F(IniTest, FirstOfDuplicateKeysAndSectionsWins)
{
    // Names ignore case, so [a] is a second [A]. The result must be 1, neither the later 2 of the
    // same section nor the 3 of the repeated one.
    folder.Write("Ini/Test.ini", "[A]\nK=1\nK=2\n[a]\nK=3\n");
    EXPECT_EQ(1, GetPrivateProfileIntA("A", "K", 0, kFile));
}

TEST_F(IniTest, WritingOneKeyKeepsEveryOtherLine)
{
    const std::string before = "; progress\n[Alpha]\nMax=5\nNb=2\n\n[:LastLevel]\nName=Alpha\n";
    folder.Write("Ini/Test.ini", before);
    ASSERT_TRUE(WritePrivateProfileStringA("alpha", "nb", "3", kFile));
    // The changed line takes the spelling of the call, nb for Nb, while the section line, the
    // comment and the blank line stay as they were.
    EXPECT_EQ("; progress\n[Alpha]\nMax=5\nnb=3\n\n[:LastLevel]\nName=Alpha\n", folder.Read("Ini/Test.ini"));

    ASSERT_TRUE(WritePrivateProfileStringA("Alpha", "Extra", "x", kFile));
    ASSERT_TRUE(WritePrivateProfileStringA("Beta", "Max", "0", kFile));
    // A new key goes after the last key of its section, before the blank line that follows it. A
    // new section goes at the end of the file.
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

// Each text here would read back as something else: a line break or bracket could open another
// section, K=V would become key K, and ;c a comment. A key of blanks counts as empty. A refusal
// must leave the file untouched.
TEST_F(IniTest, WriteRefusesTextThatWouldChangeTheStructure)
{
    const std::string before = "[Alpha]\nMax=1\n";
    folder.Write("Ini/Test.ini", before);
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
    // Even the first name needs three bytes, for A, its zero and the final zero, so the list is
    // empty.
    EXPECT_EQ((std::vector<std::string>{}), SectionNames(2));
    folder.Write("Ini/Test.ini", "");
    EXPECT_EQ((std::vector<std::string>{}), SectionNames(2600));
}

TEST_F(IniTest, SurvivesBinaryHugeAndUnterminatedFiles)
{
    std::string binary(4096, '\0');
    // 37 is odd, so any 256 steps in a row give each byte value once, including zeros, brackets
    // and line breaks.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37);
    std::string huge = "[S]\nK=" + std::string(1 << 20, 'v');
    for (const std::string& content : {binary, huge, std::string("[S]\nK=5"), std::string("[S")}) {
        folder.Write("Ini/Test.ini", content);
        std::string value = ReadString("S", "K", 20);
        EXPECT_LE(value.size(), 19u);
        (void)SectionNames(64);
        // However broken the content, a write must succeed and be found again, even after a
        // section line that was never closed.
        ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "6", kFile));
        EXPECT_EQ(6, GetPrivateProfileIntA("S", "K", 0, kFile));
    }
}

TEST_F(IniTest, FileNameFoundWithoutRegardToCase)
{
    folder.Write("Ini/Options.ini", "[Music]\nVolume=2\n");
    EXPECT_EQ(2, GetPrivateProfileIntA("Music", "Volume", 10, "./ini/OPTIONS.INI"));
    ASSERT_TRUE(WritePrivateProfileStringA("Music", "Volume", "3", "./INI/options.ini"));
    // The write must reach the existing file under its own spelling, not make a second one named
    // as in the call.
    EXPECT_EQ("[Music]\nVolume=3\n", folder.Read("Ini/Options.ini"));
}


// The same options file in each form an editor may save it in. The first
// section must be found, and a write must keep the file's form with one
// section of each name: never a second [Options] after the first.
struct FileFormCase {
    const char* name;
    // Turns plain text with \n line ends into the bytes of one file form. It is used for the input
    // and for the expected result alike.
    std::string (*encode)(const std::string&);
};

// GoogleTest finds this overload by its name and uses it to show the parameter in messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const FileFormCase& form, std::ostream* out) { *out << form.name; }

std::string Crlf(const std::string& t)
{
    std::string out;
    for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}
std::string CrOnly(const std::string& t)
{
    std::string out = t;
    for (char& c : out) c = c == '\n' ? '\r' : c;
    return out;
}
// Each char becomes two bytes with a zero as the high one, so this suits ASCII text only: A is 41
// 00 in little endian and 00 41 in big endian. The mark, if asked for, comes once at the front.
std::string Utf16(const std::string& t, bool bigEndian, bool mark)
{
    std::string out = mark ? (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : std::string();
    for (char c : t) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

// The last form has no mark, so it must be recognised from its bytes. The two marked UTF-16 forms
// differ in line endings as well as in byte order.
const FileFormCase kForms[] = {
    {"Utf8Mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
    {"Utf8MarkCrlf", [](const std::string& t) { return "\xEF\xBB\xBF" + Crlf(t); }},
    {"CrOnly", CrOnly},
    {"Crlf", Crlf},
    {"Utf16LEMark", [](const std::string& t) { return Utf16(Crlf(t), false, true); }},
    {"Utf16BEMark", [](const std::string& t) { return Utf16(t, true, true); }},
    {"Utf16LENoMark", [](const std::string& t) { return Utf16(t, false, false); }},
};

class IniFileFormTest : public ::testing::TestWithParam<FileFormCase> {
protected:
    TempGameFolder folder;
};

// Reads both sections, then changes a value and adds a section. Encoding the whole expected text
// shows that new lines take the file's own encoding and line ending and that the mark is not
// repeated.
TEST_P(IniFileFormTest, FirstSectionIsReadAndAWriteKeepsTheFileForm)
{
    const FileFormCase& form = GetParam();
    folder.Write("Ini/Test.ini", form.encode("[Options]\nResolution=640x480:0@0\n[Music]\nVolume=3\n"));
    EXPECT_EQ("640x480:0@0", ReadString("Options", "Resolution"));
    EXPECT_EQ(3, GetPrivateProfileIntA("Music", "Volume", 10, kFile));
    EXPECT_EQ((std::vector<std::string>{"Options", "Music"}), SectionNames(260));

    ASSERT_TRUE(WritePrivateProfileStringA("Options", "Resolution", "800x600:0@0", kFile));
    ASSERT_TRUE(WritePrivateProfileStringA("Sound", "Volume", "4", kFile));
    EXPECT_EQ(form.encode("[Options]\nResolution=800x600:0@0\n[Music]\nVolume=3\n[Sound]\nVolume=4\n"),
              folder.Read("Ini/Test.ini"));
}

// The form's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, IniFileFormTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniTest, NamesOutsideAsciiSurviveAUtf16File)
{
    // "Théo" and a character beyond the first plane, in UTF-16LE with its mark.
    const std::string utf16 = std::string("\xFF\xFE") + std::string("[\0S\0]\0\n\0K\0=\0T\0h\0\xE9\0o\0\x3D\xD8\x00\xDE\n\0", 26);
    folder.Write("Ini/Test.ini", utf16);
    // Values come back as UTF-8: E9 becomes C3 A9, and the pair D83D DE00 joins into one character
    // of four bytes. The length of 26 is given above because the literal contains zeros.
    EXPECT_EQ("Th\xC3\xA9o\xF0\x9F\x98\x80", ReadString("S", "K"));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "Other", "1", kFile));
    // The old bytes stay and eight characters of two bytes are added. The 1 is written as \x31
    // because \0 followed by a digit would be read as one octal escape.
    const std::string expected = utf16 + std::string("O\0t\0h\0e\0r\0=\0\x31\0\n\0", 16);
    EXPECT_EQ(expected, folder.Read("Ini/Test.ini"));
}

// A progress file that is a link into a synced folder stays a link: the write
// replaces the file it leads to, and a link that leads to a file not made yet
// makes it there.
TEST_F(IniTest, WriteThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    namespace fs = std::filesystem;
    fs::create_directories("Synced");
    folder.Write("Synced/Test.ini", "[S]\nK=1\n");
    // A relative link is resolved from the folder the link is in, here Ini, hence the step up.
    fs::create_symlink("../Synced/Test.ini", "Ini/Test.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "2", kFile));
    EXPECT_TRUE(fs::is_symlink("Ini/Test.ini"));
    EXPECT_EQ("[S]\nK=2\n", folder.Read("Synced/Test.ini"));
    EXPECT_EQ(2, GetPrivateProfileIntA("S", "K", 0, kFile));

    // The target does not exist yet, so the write has to follow the link and create the file there
    // instead of replacing the link.
    fs::create_symlink(fs::absolute("Synced/Later.ini"), "Ini/Later.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "3", "./Ini/Later.ini"));
    EXPECT_TRUE(fs::is_symlink("Ini/Later.ini"));
    EXPECT_EQ("[S]\nK=3\n", folder.Read("Synced/Later.ini"));
    // Nothing but the two files and the links: no temporary file left behind.
    size_t entries = 0;
    // A temporary file counts 100 and any other file 1, so the total is 2 only with Test.ini and
    // Later.ini alone; one leftover would give 102.
    for (const auto& entry : fs::directory_iterator("Synced")) entries += entry.path().filename().string().find(".tmp-") == std::string::npos ? 1 : 100;
    EXPECT_EQ(2u, entries);
}

} // namespace

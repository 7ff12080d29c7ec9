// SPDX-License-Identifier: GPL-3.0-or-later
// The level-set choice: the walk over the sets with its wrap both ways and
// its 750 ms step, resuming on the set last started, the labels, the level
// chooser's bounds and sounds, and what is written to the progress file.
#include <GL/freeglut.h>

#include <cmath>
#include <filesystem>

#include "Clock.h"
#include "GameChoice.h"
#include "GlTestContext.h"
#include "Progress.h"
#include "ScreenFixture.h"

namespace {

// Drives a cGameChoice by key presses and frames drawn at a frozen clock, then compares its
// fields, the logged sounds, the progress file and, in two tests, the pixels. Level sets and
// progress are written to the test folder before the screen is built, because the constructor
// already lists the sets and picks the one to open on. A set step starts with an arrow key but
// ends only in a later Draw, so the tests must move the clock and draw before the new name shows.
// Level moves in the chooser need no frame. Clock and sound counts run on through a test.
class GameChoiceTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to check for
        // itself before it goes on.
        if (IsSkipped())
            return;
        WriteSound("affair.wav");
        WriteSound("tut.wav");
    }

    // Takes an absolute clock value, not a delay. The clock stays frozen there afterwards, so the
    // next key press is timed from this moment.
    void FrameAt(cGameChoice& choice, std::uint32_t clock)
    {
        ClockFreeze(clock);
        choice.Draw();
    }

    // Presses an arrow and lets the step run out.
    void Step(cGameChoice& choice, int key)
    {
        // The step is timed from the frozen clock at the key press, and 751 is the first
        // millisecond at which it is over. The clock is left there, so calls can follow one
        // another. The unsigned sum may wrap past zero.
        const std::uint32_t start = timeGetTime();
        choice.SpecialKey(key, 0, 0);
        FrameAt(choice, start + 751);
    }

    void WriteProgress(const std::string& text) const { folder.Write("Ini/Niveaux.ini", text); }

    // Both counts are running totals, so expected values grow through a test. tut.wav goes with a
    // change of level, affair.wav with a step between sets.
    static int Tuts() { return AudioLog::Count(AudioOp::Play, "./Wavs/tut.wav"); }
    static int Affairs() { return AudioLog::Count(AudioOp::Play, "./Wavs/affair.wav"); }
};

class GameChoiceClockTest : public GameChoiceTest, public testing::WithParamInterface<std::uint32_t> {};

} // namespace

// The parameter is the clock value at which the screen is built, so the same walk runs close to
// the points where a 32-bit clock changes sign or wraps.
TEST_P(GameChoiceClockTest, ResumesOnTheLastSetAndWrapsBothWays)
{
    ClockFreeze(GetParam());
    for (const char* name : {"A.niv", "B.niv", "C.niv"})
        WriteSet(name, 192 * 3);
    WriteProgress("[:LastLevel]\nName=C\n");
    cGameChoice choice(device, 1.0f);
    EXPECT_EQ(choice.setName, "C");
    // Positions count from 0 in listing order, so C, the third set, is 2.
    EXPECT_EQ(choice.position, 2);

    const std::uint32_t start = GetParam();
    choice.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    // The bound is exclusive: at exactly 750 ms the old set still stands, and one millisecond
    // later the walk has wrapped from C to A.
    FrameAt(choice, start + 750);
    EXPECT_EQ(choice.setName, "C") << "the name still spins away";
    FrameAt(choice, start + 751);
    EXPECT_EQ(choice.setName, "A");
    EXPECT_EQ(choice.position, 0);

    Step(choice, GLUT_KEY_LEFT);
    EXPECT_EQ(choice.setName, "C");
    EXPECT_EQ(choice.position, 2);
    Step(choice, GLUT_KEY_LEFT);
    EXPECT_EQ(choice.setName, "B");
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.setName, "C");
    // One sound for each of the four arrows pressed: right, left, left, right.
    EXPECT_EQ(Affairs(), 4);
}

// The last two values lie 512 ms before 0x80000000 and before the wrap to 0, so the first step
// crosses the boundary. From 0xFFFFFE00, 751 ms later the clock reads 239; a plain comparison of
// times instead of a difference would go wrong there.
INSTANTIATE_TEST_SUITE_P(Clocks, GameChoiceClockTest, testing::Values(1000000u, 0x7FFFFE00u, 0xFFFFFE00u));

TEST_F(GameChoiceTest, IgnoresArrowsWhileAStepRuns)
{
    for (const char* name : {"A.niv", "B.niv", "C.niv"})
        WriteSet(name, 192);
    cGameChoice choice(device, 1.0f);
    choice.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    FrameAt(choice, kStartClock + 300);
    // Both presses come 300 ms into the step and must be dropped, not queued. The frame at 2000 ms
    // would otherwise show a further step, and the sound count would exceed 1.
    choice.SpecialKey(GLUT_KEY_LEFT, 0, 0);
    choice.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    FrameAt(choice, kStartClock + 751);
    EXPECT_EQ(choice.setName, "B");
    FrameAt(choice, kStartClock + 2000);
    EXPECT_EQ(choice.setName, "B");
    EXPECT_EQ(Affairs(), 1);
}

TEST_F(GameChoiceTest, OpensOnTheFirstSetWhenTheLastOneIsUnknown)
{
    for (const char* name : {"A.niv", "B.niv"})
        WriteSet(name, 192);
    // An empty file, a set that does not exist, and a name that differs from B only in case: the
    // stored name has to match exactly.
    for (const char* progress : {"", "[:LastLevel]\nName=Gone\n", "[:LastLevel]\nName=b\n"}) {
        SCOPED_TRACE(progress);
        WriteProgress(progress);
        cGameChoice choice(device, 1.0f);
        EXPECT_EQ(choice.setName, "A");
        EXPECT_EQ(choice.position, 0);
    }
}

TEST_F(GameChoiceTest, LabelsTheNumberOfWholeLevels)
{
    struct Case {
        std::size_t bytes;
        const char* label;
    };
    // A level takes 192 bytes and a partial one is not counted: 383 / 192 gives 1, 384 / 192 gives
    // 2. Only the count 1 takes the singular.
    for (const Case& c : {Case{0, "0 levels"}, Case{191, "0 levels"}, Case{192, "1 level"}, Case{383, "1 level"},
                          Case{384, "2 levels"}, Case{192 * 12, "12 levels"}}) {
        WriteSet("A.niv", c.bytes);
        cGameChoice choice(device, 1.0f);
        EXPECT_EQ(choice.countLabel, c.label) << c.bytes << " bytes";
    }
}

TEST_F(GameChoiceTest, StartsAtLevelZeroAtOnceWithoutProgress)
{
    WriteSet("A.niv", 192 * 5);
    // With neither stored number above 0 there is nothing to choose from, so Enter starts level 0
    // without opening the chooser. Either number above 0 opens it, as the clamping test shows.
    for (const char* progress : {"", "[A]\nMax=0\nNb=0\n", "[A]\nMax=-1\nNb=-1\n", "[A]\nMax=0\nNb=-1\n"}) {
        SCOPED_TRACE(progress);
        WriteProgress(progress);
        cGameChoice choice(device, 1.0f);
        choice.Keyboard(13, 0, 0);
        EXPECT_TRUE(choice.finished);
        EXPECT_TRUE(choice.setChosen);
        EXPECT_EQ(choice.setName, "A");
        EXPECT_EQ(choice.levelIndex, 0);
        EXPECT_EQ(ReadLastSetName(), "A");
    }
}

TEST_F(GameChoiceTest, ChoosesALevelBetweenZeroAndTheHighestReached)
{
    WriteSet("A.niv", 192 * 10);
    WriteProgress("[A]\nMax=4\nNb=2\n");
    cGameChoice choice(device, 1.0f);
    // Space opens the chooser just as Enter does. It starts on Nb, here 2, with Max as its upper
    // bound.
    choice.Keyboard(32, 0, 0);
    EXPECT_FALSE(choice.finished);
    EXPECT_EQ(choice.levelIndex, 2);
    EXPECT_EQ(choice.highestLevel, 4);

    struct Press {
        int key;
        int level;
        int tuts;
    };
    // The last column is the total of tut.wav so far. It grows only when the level really changes:
    // the third press to the right stays at 4 and the total stays at 2, and the up arrow does
    // nothing.
    const Press presses[] = {{GLUT_KEY_RIGHT, 3, 1}, {GLUT_KEY_RIGHT, 4, 2}, {GLUT_KEY_RIGHT, 4, 2},
                             {GLUT_KEY_LEFT, 3, 3},  {GLUT_KEY_LEFT, 2, 4},  {GLUT_KEY_LEFT, 1, 5},
                             {GLUT_KEY_LEFT, 0, 6},  {GLUT_KEY_LEFT, 0, 6},  {GLUT_KEY_UP, 0, 6}};
    for (const Press& press : presses) {
        choice.SpecialKey(press.key, 0, 0);
        EXPECT_EQ(choice.levelIndex, press.level);
        EXPECT_EQ(Tuts(), press.tuts);
    }
    EXPECT_EQ(Affairs(), 0) << "the arrows move the level, not the set";
    choice.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    // Opening the chooser and moving in it write nothing; the set is stored as the last one only
    // when the level is confirmed.
    EXPECT_EQ(ReadLastSetName(), "");
    choice.Keyboard(13, 0, 0);
    EXPECT_TRUE(choice.finished);
    EXPECT_TRUE(choice.setChosen);
    EXPECT_EQ(choice.levelIndex, 1);
    EXPECT_EQ(ReadLastSetName(), "A");
}

TEST_F(GameChoiceTest, ClampsTheStoredLevelsToTheSet)
{
    struct Case {
        std::size_t levels;
        const char* progress;
        int highest;
        int opened;
    };
    // Levels count from 0, so a set of 5 ends at 4 and a stored 9 is cut to that.
    const Case cases[] = {
        {5, "[A]\nMax=9\nNb=9\n", 4, 4},  // the set has 5 levels only
        {5, "[A]\nMax=9\nNb=1\n", 4, 1},
        {5, "[A]\nMax=3\nNb=-1\n", 3, 0}, // a set that ended at once recorded -1
        {5, "[A]\nMax=-5\nNb=2\n", 0, 2}, // a negative highest level counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        WriteSet("A.niv", 192 * c.levels);
        WriteProgress(c.progress);
        cGameChoice choice(device, 1.0f);
        choice.Keyboard(13, 0, 0);
        EXPECT_FALSE(choice.finished);
        EXPECT_EQ(choice.highestLevel, c.highest);
        EXPECT_EQ(choice.levelIndex, c.opened);
        // Twelve presses are more than any case needs to reach its bound. In the last case the
        // chooser opens at 2, above the highest level 0, and the right arrow brings it down to 0.
        for (int i = 0; i < 12; ++i)
            choice.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
        EXPECT_EQ(choice.levelIndex, c.highest);
        for (int i = 0; i < 12; ++i)
            choice.SpecialKey(GLUT_KEY_LEFT, 0, 0);
        EXPECT_EQ(choice.levelIndex, 0);
    }
}

TEST_F(GameChoiceTest, EscapeClosesTheChooserThenGoesBackWithoutWriting)
{
    WriteSet("A.niv", 192 * 5);
    WriteSet("B.niv", 192 * 5);
    // The file names B while the test walks to A, so a write of the set shown would change the
    // text compared at the end.
    const std::string progress = "[:LastLevel]\nName=B\n[A]\nMax=3\nNb=3\n";
    WriteProgress(progress);
    cGameChoice choice(device, 1.0f);
    Step(choice, GLUT_KEY_LEFT);
    ASSERT_EQ(choice.setName, "A");
    choice.Keyboard(13, 0, 0);
    EXPECT_EQ(choice.levelIndex, 3);
    choice.Keyboard(27, 0, 0);
    EXPECT_FALSE(choice.finished);
    // A levelIndex of -1 means that no chooser is open, which is why the second Escape leaves the
    // screen.
    EXPECT_EQ(choice.levelIndex, -1);
    choice.Keyboard(27, 0, 0);
    EXPECT_TRUE(choice.finished);
    EXPECT_FALSE(choice.setChosen);
    EXPECT_EQ(folder.Read("Ini/Niveaux.ini"), progress);
}

TEST_F(GameChoiceTest, EnterDuringAStepActsOnTheSetStillShown)
{
    WriteSet("A.niv", 192 * 5);
    WriteSet("B.niv", 192 * 5);
    WriteProgress("[A]\nMax=3\nNb=2\n[B]\nMax=4\nNb=4\n");
    cGameChoice choice(device, 1.0f);
    choice.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    FrameAt(choice, kStartClock + 100);
    // 100 ms into the step the name is still A, so the chooser opens on A's Nb of 2 and not on B's
    // 4.
    choice.Keyboard(13, 0, 0);
    EXPECT_EQ(choice.levelIndex, 2) << "read for A";
    FrameAt(choice, kStartClock + 751);
    EXPECT_EQ(choice.setName, "B");
    choice.Keyboard(13, 0, 0);
    EXPECT_TRUE(choice.setChosen);
    EXPECT_EQ(choice.setName, "B");
    EXPECT_EQ(choice.levelIndex, 2);
}

TEST_F(GameChoiceTest, StaysEmptyWithoutSets)
{
    WriteProgress("[:LastLevel]\nName=A\n");
    cGameChoice choice(device, 1.0f);
    EXPECT_EQ(choice.setName, "");
    EXPECT_EQ(choice.countLabel, "");
    // Without a set, Enter and space neither finish the screen nor open the chooser, though the
    // progress file names a set. Only Escape leaves.
    choice.Keyboard(13, 0, 0);
    choice.Keyboard(32, 0, 0);
    EXPECT_FALSE(choice.finished);
    EXPECT_EQ(choice.levelIndex, -1);
    Step(choice, GLUT_KEY_LEFT);
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.setName, "");
    choice.Keyboard(27, 0, 0);
    EXPECT_TRUE(choice.finished);
    EXPECT_FALSE(choice.setChosen);
}

TEST_F(GameChoiceTest, SeesSetsAddedWhileOpenAtTheNextWrap)
{
    WriteSet("A.niv", 192);
    cGameChoice choice(device, 1.0f);
    WriteSet("B.niv", 192);
    // The listing made at construction holds A alone, so this step wraps from A to A. B comes in
    // with the listing renewed at the wrap, and the next step reaches it.
    Step(choice, GLUT_KEY_RIGHT); // wraps: a new listing
    EXPECT_EQ(choice.setName, "A");
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.setName, "B");
}

TEST_F(GameChoiceTest, WalksOnlySetsWhoseNameThePlayingScreenKeepsWhole)
{
    // 32 characters is the longest name accepted. The name of 33 sorts before the others, so it
    // would be the opening set if it were let in, and the last wrap would land on it too.
    const std::string longName(33, 'L');
    const std::string longest(32, 'M');
    WriteSet(longName + ".niv", 192);
    WriteSet(longest + ".niv", 192);
    WriteSet("Z.niv", 192);
    cGameChoice choice(device, 1.0f);
    EXPECT_EQ(choice.setName, longest);
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.setName, "Z");
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.setName, longest);
}

TEST_F(GameChoiceTest, ResumesAndOffersTheLevelsOfSetsWithOddNames)
{
    // Each set beside a twin that a careless store would take it for: the
    // same name without its blanks, or cut at its ']'.
    struct Case {
        const char* name;
        const char* twin;
    };
    const Case cases[] = {{"Beta ", "Beta"}, {" Beta", "Beta"}, {"Be]ta", "Be"}, {"x]", "x"}, {"\"q\"", "q"},
                          {"Beta  ", "Beta "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.name + "]");
        // Clears the sets of the case before, so that the odd name and its twin are the only two.
        // The Levels folder must exist already, since directory_iterator throws on a missing one.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/Levels"))
            std::filesystem::remove(entry.path());
        // Removing a file that is not there is no error, so the first pass needs no check.
        std::filesystem::remove(folder.Path() + "/Ini/Niveaux.ini");
        WriteSet(std::string(c.twin) + ".niv", 192 * 6);
        WriteSet(std::string(c.name) + ".niv", 192 * 6);
        {
            cGameChoice choice(device, 1.0f);
            // With two sets, one step reaches the other, whichever of them sorts first.
            if (choice.setName != c.name)
                Step(choice, GLUT_KEY_RIGHT);
            ASSERT_EQ(choice.setName, c.name);
            // No progress is stored yet, so Enter starts at once and records this name as the last
            // set. The second screen has to read back the same name; a store that mixed it up with
            // the twin would open on the twin or find no levels.
            choice.Keyboard(13, 0, 0);
            ASSERT_TRUE(choice.setChosen);
        }
        RecordProgress(c.name, 4); // the playing screen, left at level 4
        cGameChoice choice(device, 1.0f);
        EXPECT_EQ(choice.setName, c.name);
        choice.Keyboard(13, 0, 0);
        EXPECT_FALSE(choice.finished) << "the level chooser opens";
        EXPECT_EQ(choice.levelIndex, 4);
        EXPECT_EQ(choice.highestLevel, 4);
    }
}

TEST_F(GameChoiceTest, FindsSetsWhateverTheCaseOfTheExtension)
{
    WriteSet("A.NIV", 192 * 2);
    WriteSet("B.Niv", 192);
    WriteSet("notes.txt", 192);
    cGameChoice choice(device, 1.0f);
    EXPECT_EQ(choice.setName, "A");
    EXPECT_EQ(choice.countLabel, "2 levels");
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.setName, "B");
    // Two sets are listed, so the second step wraps to A; notes.txt would turn up here if it were
    // taken for a set.
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.setName, "A");
}

TEST_F(GameChoiceTest, CountsEachSetsSolvedLevelsAndMarksASetSolvedWhole)
{
    for (const char* name : {"A.niv", "B.niv", "C.niv"})
        WriteSet(name, 192 * 3);
    WriteSet("D.niv", 192);
    // B's level 5 lies beyond the set: it does not count.
    folder.Write("Ini/Records.ini", "[A]\nLevel0=4 1\nLevel2=9 0\n[B]\nLevel5=3 1\n[C]\nLevel0=1 1\nLevel1=2 0\n"
                                    "Level2=7 1\n[D]\nLevel0=2 1\n");
    // Max=2 makes Enter open the chooser on A later on, instead of starting the level.
    WriteProgress("[:LastLevel]\nName=A\n[A]\nMax=2\nNb=0\n");
    cGameChoice choice(device, 1.0f);
    // A level counts as solved when it has a record, whatever the second number says: A has
    // records for levels 0 and 2, the latter ending in 0, and that makes 2 of 3.
    EXPECT_EQ(choice.solvedLabel, "2 of 3 solved");
    EXPECT_FALSE(choice.solvedWhole);
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.setName, "B");
    EXPECT_EQ(choice.solvedLabel, "") << "nothing said of a set without a solved level";
    Step(choice, GLUT_KEY_RIGHT);
    EXPECT_EQ(choice.solvedLabel, "All 3 solved");
    EXPECT_TRUE(choice.solvedWhole);
    // A set of one level is not "all 1".
    Step(choice, GLUT_KEY_RIGHT);
    ASSERT_EQ(choice.setName, "D");
    EXPECT_EQ(choice.solvedLabel, "Solved");
    EXPECT_TRUE(choice.solvedWhole);
    // The chooser of A says which of its levels are solved, with the record.
    Step(choice, GLUT_KEY_RIGHT);
    ASSERT_EQ(choice.setName, "A");
    choice.Keyboard(13, 0, 0);
    ASSERT_EQ(choice.levelIndex, 0);
    // There is one entry for each level of the set, so an index is a level number; level 1 has no
    // record and is present as unsolved.
    ASSERT_EQ(choice.records.size(), 3u);
    EXPECT_TRUE(choice.records[0].solved);
    EXPECT_EQ(choice.records[0].fewestMoves, 4);
    EXPECT_FALSE(choice.records[1].solved);
    EXPECT_EQ(choice.records[2].fewestMoves, 9);
}

// The set's name, turned 30 degrees, is shown whole: a name of up to 32
// characters is set smaller until it fits between the two arrows, so that no
// end of it runs off the window or under an arrow. Without the font picture
// each glyph is a plain square of the name's red, on a black background.
TEST_F(GameChoiceTest, ShowsLongSetNamesWholeBetweenTheArrows)
{
    // Black pictures leave the name as the only red on the screen, so the pixel search below finds
    // nothing else.
    for (const char* picture : {"Mousse.jpg", "ChoixPartie.jpg", "LeftArrow.jpg", "RightArrow.jpg"})
        WritePicture(picture, 0, 0, 0);
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    // Half the window's height spans 4.375 x tan 22.5, about 1.81 units. At 640 x 480 a unit is
    // some 132 pixels, and the 1.525 units to the arrows are about 202 pixels either side of the
    // middle.
    const double unit = h / 2 / (4.375 * std::tan(22.5 * 3.14159265358979 / 180.0)); // pixels per unit
    for (const std::string name : {"7 Point of No Return", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "Essai"}) {
        SCOPED_TRACE(name);
        // The path is relative, so it relies on the test folder being the working directory.
        // Without the removal, the set of an earlier pass could be the one the screen opens on.
        std::filesystem::remove_all("Levels");
        WriteSet(name + ".niv", 192 * 3);
        cGameChoice choice(device, 1.0f);
        ASSERT_EQ(choice.setName, name);
        FrameAt(choice, kStartClock);
        const std::vector<unsigned char> pixels = GlTestContext::ReadPixels(0, 0, w, h);
        // The box starts inside out, so the first red pixel sets all four sides. If none is found,
        // right stays at -1.
        int left = w, right = -1, bottom = h, top = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = &pixels[3 * (y * w + x)];
                // Asking for little green as well as much red keeps white and grey pixels out of
                // the box.
                if (p[0] > 150 && p[1] < 120)
                    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y),
                    top = std::max(top, y);
            }
        // This has to come first: with nothing drawn, the untouched box would pass the edge checks
        // below.
        ASSERT_GE(right, 0) << "no name drawn";
        // Nothing at the window's edges; both ends between the arrows (whose
        // inner edges lie 1.525 units from the middle).
        EXPECT_GT(left, 2);
        EXPECT_LT(right, w - 3);
        EXPECT_GT(bottom, 2);
        EXPECT_LT(top, h - 3);
        EXPECT_GT(left, w / 2 - 1.525 * unit);
        EXPECT_LT(right, w / 2 + 1.525 * unit);
    }
}

// The chooser's panel hides the set's name where it passes behind it: the
// number and the heading stand on the panel alone, in their own colours.
TEST_F(GameChoiceTest, TheChoosersPanelHidesTheNameBehindIt)
{
    for (const char* picture : {"Mousse.jpg", "ChoixPartie.jpg", "LeftArrow.jpg", "RightArrow.jpg"})
        WritePicture(picture, 0, 0, 0);
    // On this green, red minus green is about -160, far from the name's red, so one measure tells
    // panel and name apart.
    WritePicture("Niveau.jpg", 40, 200, 40);
    WriteSet("ABCDEFGHIJKLMNOPQRST.niv", 192 * 3);
    WriteProgress("[ABCDEFGHIJKLMNOPQRST]\nMax=2\nNb=1\n");
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    const double unit = h / 2 / (4.375 * std::tan(22.5 * 3.14159265358979 / 180.0));
    // A point on the name's middle line, 0.9 along it from the middle: inside
    // the panel, right of the heading, above the arrows.
    const float size = cGameChoice::NameSize(20);
    const double sin30 = 0.5, cos30 = 0.8660254;
    // Goes 0.9 along the direction turned by 30 degrees, then half a letter at right angles to it,
    // from a base at height -0.7. Before the half letter the point is about (0.78, -0.25) units
    // from the middle.
    const double x = 0.9 * cos30 - size / 2 * sin30, y = -0.7 + 0.9 * sin30 + size / 2 * cos30;
    const int px = static_cast<int>(w / 2 + x * unit), py = static_cast<int>(h / 2 + y * unit);
    // Takes the largest red minus green in a 7 x 7 block, so a single red pixel showing through
    // the panel is enough to fail the second check.
    const auto reddest = [&] {
        int most = -255;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const std::vector<int> p = PixelAt(px + dx, py + dy);
                most = std::max(most, p[0] - p[1]);
            }
        return most;
    };
    cGameChoice choice(device, 1.0f);
    FrameAt(choice, kStartClock);
    // Proves that the point lies on the name before the chooser opens; otherwise the check after
    // it would pass on an empty spot.
    EXPECT_GT(reddest(), 120) << "the name lies there";
    choice.Keyboard(13, 0, 0);
    ASSERT_EQ(choice.levelIndex, 1);
    FrameAt(choice, kStartClock + 20);
    EXPECT_LT(reddest(), 20) << "the panel hides it";
    // The heading on the panel keeps its own colours.
    const std::vector<int> heading = PixelAt(w / 2, h / 2 + 2);
    // The colour is that of Niveau.jpg; the margin of 12 leaves room for JPEG's losses.
    EXPECT_NEAR(heading[1], 200, 12);
    EXPECT_NEAR(heading[0], 40, 12);
}

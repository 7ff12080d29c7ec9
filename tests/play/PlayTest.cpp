// SPDX-License-Identifier: GPL-3.0-or-later
// The playing screen's rules, keys, sounds and progress, driven as the GLUT
// callbacks drive it: keys, then frames against a frozen clock.
#include <GL/freeglut.h>

#include <filesystem>
#include <utility>

#include "FreshLevels.h"
#include "GameFixture.h"
#include "LevelMaker.h"
#include "Solver.h"
#include "Progress.h"

namespace {

int Plays(const std::string& file) { return AudioLog::Count(AudioOp::Play, file); }
int Rewinds(const std::string& file) { return AudioLog::Count(AudioOp::Reset, file); }
int AllPlays()
{
    int count = 0;
    for (const AudioEvent& event : AudioLog::Events())
        count += event.op == AudioOp::Play;
    return count;
}

void ExpectAt(const cVec2& position, float x, float y)
{
    EXPECT_FLOAT_EQ(position.x, x);
    EXPECT_FLOAT_EQ(position.y, y);
}

// A set of three levels played from the first to the last.
//   Level 0: the ball at (1, 1), flames at (5, 1) and (0, 6), a wall at (8, 1), the crate at (3, 3).
//   Level 1: one move down puts out the only flame.
//   Level 2: one move right puts out the only flame.
std::vector<std::string> RoadSet()
{
    return {BoardText({"................",
                   ".B...F..W.......",
                   "................",
                   "...C............",
                   "................",
                   "................",
                   "F..............."}),
            BoardText({"...B............",
                   "................",
                   "................",
                   "................",
                   "................",
                   "................",
                   "...F............",
                   "................",
                   "................",
                   "................",
                   "..........C....."}),
            BoardText({"C...............",
                   "................",
                   "................",
                   "................",
                   "................",
                   "B.........F....."})};
}

} // namespace

TEST_F(GameTest, AScriptedGameThroughASetEndsWithTheSetCompletedAndItsProgress)
{
    WriteSet("Road", RoadSet());
    auto game = Start("Road");
    EXPECT_EQ(game->levelIndex, 0);
    EXPECT_EQ(game->model.flameCount, 2);
    for (const std::string& sound : {kBallSound, kCrateSound, kFlameSound, kChangeSound, kApplauseSound})
        EXPECT_TRUE(AudioLog::Opened(sound)) << sound;
    Frame(*game, 15);

    // The ball puts out the first flame and stops before the wall.
    Push(*game, GLUT_KEY_RIGHT);
    ExpectAt(game->ballPos, 7, 1);
    EXPECT_EQ(game->model.flameCount, 1);
    EXPECT_EQ(Plays(kFlameSound), 1);
    EXPECT_EQ(Rewinds(kFlameSound), 0);

    // F2 starts the level again: the flame burns again, the ball is back.
    game->SpecialKey(GLUT_KEY_F2, 0, 0);
    ExpectAt(game->ballPos, 1, 1);
    EXPECT_EQ(game->model.flameCount, 2);
    EXPECT_EQ(game->model.putOut, nullptr);
    EXPECT_EQ(game->model.GetTile(5, 1), 'F');
    Frame(*game, 15);

    // Enter switches to the crate, which slides to the board's edge.
    game->Keyboard(13, 0, 0);
    EXPECT_EQ(game->model.ballActive, 0);
    EXPECT_EQ(Plays(kChangeSound), 1);
    EXPECT_EQ(Rewinds(kChangeSound), 1);
    Push(*game, GLUT_KEY_RIGHT);
    ExpectAt(game->cratePos, 15, 3);
    EXPECT_EQ(game->model.GetTile(15, 3), 'C');
    EXPECT_EQ(Plays(kCrateSound), 1);
    game->Keyboard(32, 0, 0);
    EXPECT_EQ(game->model.ballActive, 1);

    // Right, left, down: both flames out; the level ends with applause.
    Push(*game, GLUT_KEY_RIGHT);
    Push(*game, GLUT_KEY_LEFT);
    ExpectAt(game->ballPos, 0, 1);
    EXPECT_EQ(game->levelIndex, 0);
    EXPECT_EQ(Plays(kApplauseSound), 0);
    Push(*game, GLUT_KEY_DOWN);
    EXPECT_EQ(game->levelIndex, 1);
    EXPECT_EQ(Plays(kApplauseSound), 1);
    EXPECT_EQ(Rewinds(kApplauseSound), 0);
    // The next level, as its file has it, with the ball active.
    ExpectAt(game->ballPos, 3, 0);
    ExpectAt(game->cratePos, 10, 10);
    EXPECT_EQ(game->model.ballActive, 1);
    EXPECT_EQ(game->model.flameCount, 1);
    EXPECT_FALSE(game->finished);

    Push(*game, GLUT_KEY_DOWN);
    EXPECT_EQ(game->levelIndex, 2);
    EXPECT_EQ(Plays(kApplauseSound), 2);

    // The last level: no applause, the screen finishes with the set completed.
    Push(*game, GLUT_KEY_RIGHT);
    EXPECT_TRUE(game->finished);
    EXPECT_TRUE(game->setCompleted);
    EXPECT_EQ(game->levelIndex, 2);
    EXPECT_EQ(Plays(kApplauseSound), 2);

    // Every move that travelled was heard once, from its first frame.
    EXPECT_EQ(Plays(kBallSound), 6);
    EXPECT_EQ(Rewinds(kBallSound), 6);
    EXPECT_EQ(Plays(kFlameSound), 5);
    EXPECT_EQ(Plays(kChangeSound), 2);

    game.reset();
    EXPECT_EQ(ReadMaxLevel("Road"), 2);
    EXPECT_EQ(ReadLastLevel("Road"), 2);
}

// F2 brings back the level as the player first saw it, whatever became of
// the set file since: removed, cut short, or another level saved there.
TEST_F(GameTest, F2RestartsTheLevelAsItWasReadWhateverTheSetFileNowHolds)
{
    const std::string otherLevel = BoardText({"C.......B.......", "................", "...F....F....F.."});
    const std::pair<const char*, std::string> cases[] = {
        {"unchanged", ""},
        {"removed", "-"},
        {"cut short", RoadSet()[0].substr(0, 100)},
        {"replaced", otherLevel + RoadSet()[1]},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        WriteSet("Road", RoadSet());
        auto game = Start("Road");
        const std::string start(game->model.board, kBoardSize);
        Push(*game, GLUT_KEY_RIGHT); // the first flame goes out
        ASSERT_EQ(game->model.flameCount, 1);
        if (file == "-")
            std::filesystem::remove("Levels/Road.niv");
        else if (!file.empty())
            folder.Write("Levels/Road.niv", file);
        const int soundsBefore = AllPlays();
        game->SpecialKey(GLUT_KEY_F2, 0, 0);
        Frame(*game, 15);
        Frame(*game, 15);
        EXPECT_EQ(std::string(game->model.board, kBoardSize), start);
        ExpectAt(game->ballPos, 1, 1);
        ExpectAt(game->cratePos, 3, 3);
        EXPECT_EQ(game->model.flameCount, 2);
        EXPECT_EQ(game->model.ballActive, 1);
        EXPECT_EQ(game->levelIndex, 0);
        EXPECT_FALSE(game->finished) << "the level is not solved by a failed read";
        EXPECT_EQ(AllPlays(), soundsBefore) << "F2 stays silent";
        game.reset();
        EXPECT_EQ(ReadMaxLevel("Road"), 0);
    }
}

TEST_F(GameTest, WhileAPieceSlidesOnlyTheCameraKeysAndEscapeAct)
{
    WriteSet("Slide", {BoardText({"...............F",
                              "................",
                              "................",
                              "................",
                              "................",
                              ".B..........W...",
                              "................",
                              "................",
                              ".C.............."})});
    auto game = Start("Slide");
    Frame(*game, 15);
    game->SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    Frame(*game, 15);
    ASSERT_TRUE(game->moving);
    const float x = game->ballPos.x;
    EXPECT_GT(x, 1.0f);

    for (int key : {GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_F2})
        game->SpecialKey(key, 0, 0);
    game->Keyboard(13, 0, 0);
    game->Keyboard(32, 0, 0);
    EXPECT_EQ(game->dirX, 1);
    EXPECT_EQ(game->dirY, 0);
    EXPECT_FLOAT_EQ(game->ballPos.x, x);
    EXPECT_EQ(game->model.ballActive, 1);
    EXPECT_EQ(Plays(kChangeSound), 0);

    game->Keyboard('7', 0, 0);
    EXPECT_EQ(game->camera.mode, 7);
    for (unsigned char key : {'0', '8', '9', 'a'})
        game->Keyboard(key, 0, 0);
    EXPECT_EQ(game->camera.mode, 7);

    Settle(*game);
    ExpectAt(game->ballPos, 11, 5);
    EXPECT_FALSE(game->finished);

    // Escape acts in the middle of a slide, and the set is not completed.
    game->SpecialKey(GLUT_KEY_LEFT, 0, 0);
    Frame(*game, 15);
    ASSERT_TRUE(game->moving);
    game->Keyboard(27, 0, 0);
    EXPECT_TRUE(game->finished);
    EXPECT_FALSE(game->setCompleted);
}

struct MoveCase {
    const char* name;
    std::string board;
    bool crate;          // the crate moves (Enter first), else the ball
    int key;
    std::uint32_t frameMs;
    float x, y;          // where the piece rests
    int slideSounds;     // plays of the piece's sound
    int flameSounds;
    int flamesLeft;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class MoveSounds : public GameTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveSounds, ThePieceRestsWhereTheRulesSayAndIsHeardOnlyWhenItTravels)
{
    const MoveCase& c = GetParam();
    WriteSet("Moves", {c.board});
    auto game = Start("Moves");
    ASSERT_FALSE(game->finished);
    Frame(*game, 15);
    if (c.crate)
        game->Keyboard(13, 0, 0);
    Push(*game, c.key, c.frameMs);
    const cVec2& piece = c.crate ? game->cratePos : game->ballPos;
    ExpectAt(piece, c.x, c.y);
    EXPECT_EQ(game->model.GetTile(static_cast<int>(c.x), static_cast<int>(c.y)), c.crate ? 'C' : 'B');
    EXPECT_EQ(Plays(c.crate ? kCrateSound : kBallSound), c.slideSounds);
    EXPECT_EQ(Plays(c.crate ? kBallSound : kCrateSound), 0);
    EXPECT_EQ(Plays(kFlameSound), c.flameSounds);
    EXPECT_EQ(Rewinds(kFlameSound), 0);
    EXPECT_EQ(game->model.flameCount, c.flamesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveSounds,
    ::testing::Values(
        MoveCase{"BallAgainstAWall", BoardText({"F...............", "..BW....C......."}), false, GLUT_KEY_RIGHT, 15,
                 2, 1, 0, 0, 1},
        MoveCase{"BallAgainstTheEdge", BoardText({"F...............", "B.......C......."}), false, GLUT_KEY_LEFT, 15, 0,
                 1, 0, 0, 1},
        MoveCase{"BallAgainstTheCrate", BoardText({"F...............", "....C...........", "....B..........."}),
                 false, GLUT_KEY_UP, 15, 4, 2, 0, 0, 1},
        MoveCase{"CrateAgainstAnAdjacentFlame", BoardText({"F...............", ".B......CF......"}), true,
                 GLUT_KEY_RIGHT, 15, 8, 1, 0, 0, 2},
        MoveCase{"CrateSlidesAndStopsBeforeAFlame", BoardText({"F...............", ".B...C....F....."}), true,
                 GLUT_KEY_RIGHT, 15, 9, 1, 1, 0, 2},
        // One flame sound for each frame in which a flame went out.
        MoveCase{"BallOverThreeFlames", BoardText({"...............F", ".B..FFF.........", "..............C."}),
                 false, GLUT_KEY_RIGHT, 15, 15, 1, 1, 3, 1},
        // A move that ends in its first frame is silent, even a long one.
        MoveCase{"BallOverThreeFlamesInOneFrame", BoardText({"...............F", ".B..FFF.........", "..............C."}),
                 false, GLUT_KEY_RIGHT, 2000, 15, 1, 0, 1, 1},
        // A frame of two seconds (40 tiles) still stops in front of the first obstacle.
        MoveCase{"LongFrameTowardsHigherColumns",
                 BoardText({"F..............C", "................", "................", "................",
                        "................", ".B.......W..W..."}),
                 false, GLUT_KEY_RIGHT, 2000, 8, 5, 0, 0, 1},
        MoveCase{"LongFrameTowardsLowerRows",
                 BoardText({"F..............C", "......W.........", "................", "......W.........",
                        "................", "................", "................", "................",
                        "................", "......B........."}),
                 false, GLUT_KEY_UP, 2000, 6, 4, 0, 0, 1}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(GameTest, ALevelWithoutFlamesIsPassedAtItsFirstFrameWithApplause)
{
    WriteSet("Calm", {BoardText({"B.C............."}), BoardText({"B.C.F..........."})});
    auto game = Start("Calm");
    EXPECT_EQ(game->levelIndex, 0);
    Frame(*game, 15);
    EXPECT_EQ(game->levelIndex, 1);
    EXPECT_EQ(Plays(kApplauseSound), 1);
    EXPECT_FALSE(game->finished);
    EXPECT_STREQ(game->solvedLine, "") << "nothing said of a level not played";
}

TEST_F(GameTest, EscapeRecordsTheLevelLeftAndKeepsAHigherMaximum)
{
    WriteSet("Road", RoadSet());
    folder.Write("Ini/Niveaux.ini", "[Road]\nMax=5\nNb=5\n");
    auto game = Start("Road", 1);
    Frame(*game, 15);
    game->Keyboard(27, 0, 0);
    EXPECT_TRUE(game->finished);
    EXPECT_FALSE(game->setCompleted);
    game.reset();
    EXPECT_EQ(ReadMaxLevel("Road"), 5);
    EXPECT_EQ(ReadLastLevel("Road"), 1);

    // Further in the set than ever before: the maximum rises.
    folder.Write("Ini/Niveaux.ini", "[Road]\nMax=1\n");
    game = Start("Road", 2);
    game->Keyboard(27, 0, 0);
    game.reset();
    EXPECT_EQ(ReadMaxLevel("Road"), 2);
    EXPECT_EQ(ReadLastLevel("Road"), 2);
}

// A set that cannot be played from the start level is not a completed set:
// the player goes back to the level-set choice and the progress is untouched.
TEST_F(GameTest, ASetWithoutAFirstLevelFinishesUncompletedAndRecordsNothing)
{
    WriteSet("Road", RoadSet());
    folder.Write("Ini/Niveaux.ini", "[Road]\nMax=1\nNb=1\n");
    const std::string before = folder.Read("Ini/Niveaux.ini");

    for (const char* set : {"Missing", "Road"}) {
        SCOPED_TRACE(set);
        auto game = Start(set, 3);
        EXPECT_TRUE(game->finished);
        EXPECT_FALSE(game->setCompleted);
        Frame(*game, 15); // the switcher still shows one frame
        game.reset();
        EXPECT_EQ(folder.Read("Ini/Niveaux.ini"), before);
    }
    auto game = Start("Missing", 0);
    EXPECT_TRUE(game->finished);
    EXPECT_FALSE(game->setCompleted);
    game.reset();
    EXPECT_EQ(folder.Read("Ini/Niveaux.ini"), before);
}

// A level without a ball or without a crate cannot be played: it is passed
// over as if solved, without applause.
TEST_F(GameTest, LevelsWithoutBothPiecesArePassedOver)
{
    const std::string noCrate = BoardText({"B...F..........."});
    const std::string noBall = BoardText({"C...F..........."});
    const std::string playable = BoardText({"F.B.C..........."});
    WriteSet("Holes", {noCrate, noBall, playable, noBall});

    auto game = Start("Holes");
    EXPECT_FALSE(game->finished);
    EXPECT_EQ(game->levelIndex, 2);
    EXPECT_EQ(Plays(kApplauseSound), 0);
    Frame(*game, 15);

    // Solving level 2 passes over level 3 and ends the set: level 2 was the
    // last one to play, so there is no applause.
    Push(*game, GLUT_KEY_LEFT);
    EXPECT_TRUE(game->finished);
    EXPECT_TRUE(game->setCompleted);
    EXPECT_EQ(game->levelIndex, 3);
    EXPECT_EQ(Plays(kApplauseSound), 0);
    game.reset();
    EXPECT_EQ(ReadLastLevel("Holes"), 3);

    // Nothing to play at all: as for a missing set.
    WriteSet("Empty", {noCrate, noBall});
    game = Start("Empty");
    EXPECT_TRUE(game->finished);
    EXPECT_FALSE(game->setCompleted);
    game.reset();
    EXPECT_EQ(folder.Read("Ini/Niveaux.ini").find("[Empty]"), std::string::npos);
}

TEST_F(GameTest, AFreshSetGrowsByALevelWhenItsLastLevelIsSolved)
{
    // The easiest fresh set, as the build ships it: a single level.
    const std::string first = BoardText({"B.F.C..........."});
    WriteSet(FreshSetName(0), {first});
    auto game = Start(FreshSetName(0));
    ASSERT_EQ(game->levelIndex, 0);
    Push(*game, GLUT_KEY_RIGHT);
    Frame(*game, 15);
    // The next level was made while the first was played (or is waited for).
    EXPECT_EQ(game->levelIndex, 1);
    EXPECT_FALSE(game->finished);
    const std::string set = folder.Read("Levels/" + FreshSetName(0) + ".niv");
    ASSERT_GE(set.size(), 2u * 192);
    EXPECT_EQ(first, set.substr(0, 192));
    const std::string grown = set.substr(192, 192);
    cLevelFigures figures = AnalyseLevel(grown.data());
    ASSERT_EQ(eSolveStatus::Solved, figures.status);
    EXPECT_GE(figures.difficulty, kDifficultyBandTable[0].minimum);
    EXPECT_LE(figures.difficulty, kDifficultyBandTable[0].maximum);
    EXPECT_NE(WallsOf(first), WallsOf(grown));
    // What the screen plays is the level in the file.
    std::string shown(game->model.board, 192);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (grown[i] == 'W') {
            EXPECT_EQ('W', shown[i]) << i;
        }
    }
}

// The camera chosen with a digit stays for the next level, for the next set
// and for the next run of the game, which finds it in Ini/Options.ini beside
// the volumes; a first start, without the file, shows camera 1.
TEST_F(GameTest, TheChosenCameraIsKeptForTheNextLevelSetAndRun)
{
    WriteSet("Road", RoadSet());
    WriteSet("Calm", {BoardText({"B.C.F..........."})});
    auto game = Start("Road", 1);
    EXPECT_EQ(game->camera.mode, 1);
    EXPECT_FLOAT_EQ(game->camera.eye[1], 12.0f);
    folder.Write("Ini/Options.ini", "[Music]\nVolume=4\n");
    game->Keyboard('7', 0, 0);
    Push(*game, GLUT_KEY_DOWN); // puts out level 1's only flame
    Frame(*game, 15);
    ASSERT_EQ(game->levelIndex, 2);
    EXPECT_EQ(game->camera.mode, 7);
    game.reset();

    const std::string options = folder.Read("Ini/Options.ini");
    EXPECT_NE(options.find("[Options]\nCamera=7"), std::string::npos) << options;
    EXPECT_NE(options.find("Volume=4"), std::string::npos) << options;
    // Another set, as after leaving this one or starting the game again.
    game = Start("Calm");
    EXPECT_EQ(game->camera.mode, 7);
    EXPECT_FLOAT_EQ(game->camera.eye[1], 17.0f);
    EXPECT_FLOAT_EQ(game->camera.center[2], 5.9f);
    game->Keyboard('5', 0, 0);
    game.reset();
    EXPECT_EQ(Start("Calm")->camera.mode, 5);

    // Anything but a camera's digit in the file gives camera 1.
    folder.Write("Ini/Options.ini", "[Options]\nCamera=9\n");
    EXPECT_EQ(Start("Calm")->camera.mode, 1);
}

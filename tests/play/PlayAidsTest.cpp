// SPDX-License-Identifier: GPL-3.0-or-later
// What helps the player on the playing screen: undo and redo, the move count
// and the best count, the ring under the active piece, the large "Level N"
// at a level's start, the bursts where flames go out, flames that stand out
// from every floor the game ships, the hint's arrow and the dead-end line,
// the records and the line over the next level's banner, the level left
// unsolved brought back, and skipping a level.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "BoardText.h"
#include "Clock.h"
#include "Font.h"
#include "GameFixture.h"
#include "GlTestContext.h"
#include "KeptLevel.h"
#include "Keys.h"
#include "Progress.h"
#include "Records.h"
#include "ParticleSystem.h"
#include "Solver.h"

namespace {

// Everything undo must bring back, as text, so that a difference shows.
std::string StateOf(const cGame& game)
{
    std::ostringstream out;
    out << std::string(game.model.board, kBoardSize) << "\nball " << game.ballPos.x << "," << game.ballPos.y
        << " crate " << game.cratePos.x << "," << game.cratePos.y << " active " << int(game.model.ballActive)
        << " flames " << int(game.model.flameCount) << ":";
    for (const cFlameNode* n = game.model.flames; n; n = n->next)
        out << " " << int(n->col) << "," << int(n->row);
    out << " out:";
    for (const cFlameNode* n = game.model.putOut; n; n = n->next)
        out << " " << int(n->col) << "," << int(n->row);
    out << " moves " << game.session.MoveCount();
    return out.str();
}

// Keys as letters: L U R D arrows, E Enter, 2 F2, u undo, y redo, H hint,
// N skip, then frames until rest.
void Play(cGame& game, const std::string& keys)
{
    for (char key : keys) {
        // Each key meets the solver's word on the position at rest, as a
        // frame does (GameTest::Frame), however slow the worker is.
        for (int i = 0; i < 2000 && game.session.VerdictPending(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        switch (key) {
        case 'L': game.SpecialKey(GLUT_KEY_LEFT, 0, 0); break;
        case 'U': game.SpecialKey(GLUT_KEY_UP, 0, 0); break;
        case 'R': game.SpecialKey(GLUT_KEY_RIGHT, 0, 0); break;
        case 'D': game.SpecialKey(GLUT_KEY_DOWN, 0, 0); break;
        case 'E': game.Keyboard(keys::Enter, 0, 0); break;
        case '2': game.SpecialKey(GLUT_KEY_F2, 0, 0); break;
        case 'u': game.Keyboard(keys::BackSpace, 0, 0); break;
        case 'y': game.Keyboard('y', 0, 0); break;
        case 'H': game.Keyboard('h', 0, 0); break;
        case 'N': game.Keyboard('n', 0, 0); break;
        default: ADD_FAILURE() << "unknown key " << key;
        }
        for (int i = 0; i < 500 && game.moving; ++i) {
            ClockAdvance(15);
            game.Draw();
        }
    }
}

// Ball at (1, 1) with two flames on its row before a wall; the crate below.
const std::string kUndoLevel = BoardText({"................",
                                      ".B..F.F.W.......",
                                      "................",
                                      ".C..............",
                                      "...............F"});


std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

double Luminance(const std::array<double, 3>& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

} // namespace

// ---------------------------------------------------------------------------
// Undo

// The rules of undo, the count and the best count are the play session's,
// tested without a window (tests/foundation/PlaySessionTest.cpp); these are
// the keys that reach it and what the screen shows of it.

TEST_F(GameTest, UndoIsIgnoredWhileAPieceSlidesAndFlamesPutOutBurnAgain)
{
    WriteSet("Undo", {kUndoLevel, BoardText({"B.C............F"})});
    auto game = Start("Undo");
    const std::string start = StateOf(*game);
    game->SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    Frame(*game, 150); // three tiles: the first flame is out, the ball still rolls
    ASSERT_TRUE(game->moving);
    const cVec2 rolling = game->ballPos;
    game->Keyboard(keys::BackSpace, 0, 0);
    game->Keyboard('u', 0, 0);
    EXPECT_TRUE(game->moving);
    EXPECT_EQ(game->ballPos.x, rolling.x);
    Settle(*game);
    EXPECT_EQ(game->model.flameCount, 1);
    EXPECT_EQ(game->model.GetTile(4, 1), 'V');

    // At rest it is taken back: both flames burn, no smoke is left.
    game->Keyboard('u', 0, 0);
    EXPECT_EQ(StateOf(*game), start);
    EXPECT_EQ(game->model.putOut, nullptr);
    // The flames burn again: the ball puts them out again.
    Push(*game, GLUT_KEY_RIGHT);
    EXPECT_EQ(game->model.flameCount, 1);
    EXPECT_EQ(game->session.MoveCount(), 1);
}

TEST_F(GameTest, TheLevelAfterTheNextHasNothingToUndo)
{
    WriteSet("Undo", {BoardText({"B.F.............", "C..............."}), kUndoLevel});
    auto game = Start("Undo");
    Push(*game, GLUT_KEY_RIGHT);
    ASSERT_EQ(game->levelIndex, 1);
    const std::string start = StateOf(*game);
    EXPECT_EQ(game->session.MoveCount(), 0);
    game->Keyboard(keys::BackSpace, 0, 0);
    EXPECT_EQ(StateOf(*game), start);
}

// ---------------------------------------------------------------------------
// The move count and the best count

TEST_F(GameTest, TheBestCountIsTheSolversFewestPushesAndSolvingInItGivesTheBigBurst)
{
    // Flames at (4, 1) and (6, 1): one push right solves it; the search
    // must say 1, as the solver counts pushes.
    const std::string level = BoardText({"................", ".B..F.F.W.......", "................", ".C.............."});
    cSolveOptions options;
    options.freeSwitches = true;
    ASSERT_EQ(SolveLevel(level.data(), options).Pushes(), 1);
    WriteSet("Best", {level, kUndoLevel});
    folder.Write("Ini/Game.ini", ReadFile(CALBRA_DIST_DIR "/Ini/Game.ini"));
    auto game = Start("Best");
    // The search runs on its own thread: wait for it without letting the
    // frames wait.
    EXPECT_TRUE(WaitForBestSearch(*game));
    EXPECT_EQ(game->session.BestCount(), 1);
    Push(*game, GLUT_KEY_RIGHT);
    EXPECT_EQ(game->levelIndex, 1);
    // The first flame gets the small burst, the last the big one, which
    // goes on over the next level.
    const auto active = [](const std::vector<cParticleSystem*>& kind) {
        return std::count_if(kind.begin(), kind.end(), [](cParticleSystem* e) { return e->IsActive(); });
    };
    EXPECT_EQ(active(game->bursts), 1);
    EXPECT_EQ(active(game->bigBursts), 1);
    // The next level starts with its own count and search.
    EXPECT_EQ(game->session.MoveCount(), 0);
}

TEST_F(GameTest, ALevelSolvedInMoreSlidesThanTheBestGetsTheSmallBursts)
{
    const std::string level = BoardText({"................", ".B..F.F.W.......", "................", ".C.............."});
    WriteSet("Best", {level, kUndoLevel});
    folder.Write("Ini/Game.ini", ReadFile(CALBRA_DIST_DIR "/Ini/Game.ini"));
    auto game = Start("Best");
    ASSERT_TRUE(WaitForBestSearch(*game));
    ASSERT_EQ(game->session.BestCount(), 1);
    Play(*game, "EDER"); // the crate out of the way first: two pushes
    EXPECT_EQ(game->levelIndex, 1);
    for (cParticleSystem* burst : game->bigBursts)
        EXPECT_FALSE(burst->IsActive());
}

// ---------------------------------------------------------------------------
// The ring under the active piece

TEST_F(GameTest, TheRingLiesUnderTheActivePieceAndFollowsASwitch)
{
    for (int n = 0; n < 6; ++n)
        WritePicture("Floor" + std::to_string(n) + ".jpg", 40, 40, 40);
    WritePicture("Ring.jpg", 255, 255, 255);
    WriteSet("Ring", {BoardText({"................", "................", "................", "................",
                             "..B.........C...", "...............F"})});
    auto game = Start("Ring");
    game->Keyboard('7', 0, 0);
    for (int i = 0; i < 100; ++i)
        Frame(*game, 15); // the top view settles
    // Beside each piece, outside its own tile but within the ring's reach.
    // Points on the side of each piece away from the camera's eye (x = 8),
    // so that the piece does not hide them.
    const auto besideBall = PixelOf(game->camera, 3.25, 0.0, 4.5);
    const auto besideCrate = PixelOf(game->camera, 11.75, 0.0, 4.5);
    EXPECT_GT(besideBall[2], besideCrate[2] + 100) << "the ring is cool blue beside the ball";
    EXPECT_NEAR(besideCrate[2], 40, 10) << "bare floor beside the crate";

    game->Keyboard(keys::Enter, 0, 0);
    Frame(*game, 15);
    const auto ballAfter = PixelOf(game->camera, 3.25, 0.0, 4.5);
    const auto crateAfter = PixelOf(game->camera, 11.75, 0.0, 4.5);
    EXPECT_GT(crateAfter[2], ballAfter[2] + 100) << "after the switch the ring is under the crate";
    EXPECT_NEAR(ballAfter[2], 40, 10);

    // It moves with the piece.
    Push(*game, GLUT_KEY_DOWN);
    for (int i = 0; i < 100; ++i)
        Frame(*game, 15);
    const auto moved = PixelOf(game->camera, 11.75, 0.0, 11.5);
    EXPECT_GT(moved[2], 140);
}

// ---------------------------------------------------------------------------
// The large "Level N" at a level's start

TEST_F(GameTest, TheLevelNumberGrowsAndFadesInTheMiddleWithinASecondAndAHalf)
{
    WritePicture("Font.jpg", 255, 255, 255); // every glyph a full square
    for (int n = 0; n < 6; ++n)
        WritePicture("Floor" + std::to_string(n) + ".jpg", 30, 30, 30);
    WriteSet("Banner", {BoardText({"B.F.............", "C..............."}), kUndoLevel});
    auto game = Start("Banner");
    const int cx = GlTestContext::Width() / 2, cy = GlTestContext::Height() / 2;
    // Frames at these times after the level's start, and whether the text
    // covers the middle of the screen then.
    struct Step {
        std::uint32_t at;
        int minBlue, maxBlue;
    };
    // The text is gold (blue 0.5) over a dark board (blue 30); where two
    // glyphs overlap it adds twice. Bright at first, fading from 0.3 s,
    // gone at 1.5 s.
    const Step steps[] = {{0, 150, 255}, {200, 150, 255}, {950, 50, 200}, {1400, 30, 90}, {1500, 0, 40}, {3000, 0, 40}};
    std::uint32_t now = 0;
    int previous = 256;
    for (const Step& step : steps) {
        Frame(*game, step.at - now);
        now = step.at;
        const auto middle = PixelAt(cx, cy);
        EXPECT_GE(middle[2], step.minBlue) << "at " << step.at << " ms";
        EXPECT_LE(middle[2], step.maxBlue) << "at " << step.at << " ms";
        EXPECT_LE(middle[2], previous) << "it never brightens again, at " << step.at << " ms";
        previous = middle[2];
    }
    // A restart with F2 does not show it again; the next level does.
    game->SpecialKey(GLUT_KEY_F2, 0, 0);
    Frame(*game, 15);
    EXPECT_LE(PixelAt(cx, cy)[2], 45);
    Push(*game, GLUT_KEY_RIGHT);
    ASSERT_EQ(game->levelIndex, 1);
    Frame(*game, 0);
    EXPECT_GE(PixelAt(cx, cy)[2], 100);
}

TEST_F(GameTest, WithoutTheFontPictureTheLevelNumberIsLeftOut)
{
    // No Font.jpg: the glyphs would be plain squares over the board.
    for (int n = 0; n < 6; ++n)
        WritePicture("Floor" + std::to_string(n) + ".jpg", 30, 30, 30);
    WriteSet("Banner", {BoardText({"B.F.............", "C..............."})});
    auto game = Start("Banner");
    ASSERT_FALSE(game->font->HasPicture());
    Frame(*game, 0);
    const auto atStart = PixelAt(GlTestContext::Width() / 2, GlTestContext::Height() / 2);
    Frame(*game, 3000);
    EXPECT_EQ(PixelAt(GlTestContext::Width() / 2, GlTestContext::Height() / 2), atStart)
        << "the middle of the screen is the board's, at the start as later";
}

TEST_F(GameTest, TheLevelNumberGrowsWhileItFades)
{
    WritePicture("Font.jpg", 255, 255, 255);
    for (int n = 0; n < 6; ++n)
        WritePicture("Floor" + std::to_string(n) + ".jpg", 30, 30, 30);
    WriteSet("Banner", {BoardText({"B.F.............", "C..............."})});
    auto game = Start("Banner");
    // The topmost lit row of the middle column, early and late.
    const auto top = [] {
        const int cx = GlTestContext::Width() / 2;
        for (int y = GlTestContext::Height() - 80; y > GlTestContext::Height() / 2; --y)
            if (PixelAt(cx, y)[2] > 40)
                return y;
        return 0;
    };
    Frame(*game, 0);
    const int early = top();
    Frame(*game, 900);
    const int late = top();
    EXPECT_GT(early, GlTestContext::Height() / 2);
    EXPECT_GT(late, early + 10);
}

// ---------------------------------------------------------------------------
// Bursts

TEST_F(GameTest, EachFlameThatGoesOutStartsABurstThere)
{
    folder.Write("Ini/Game.ini", ReadFile(CALBRA_DIST_DIR "/Ini/Game.ini"));
    WriteSet("Burst", {kUndoLevel});
    auto game = Start("Burst");
    ASSERT_FALSE(game->bursts.empty());
    Push(*game, GLUT_KEY_RIGHT);
    int active = 0;
    std::vector<float> places;
    for (cParticleSystem* burst : game->bursts)
        if (burst->IsActive()) {
            ++active;
            places.push_back(burst->pos.x);
            EXPECT_FLOAT_EQ(burst->pos.z, 1.5f);
        }
    EXPECT_EQ(active, 2);
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<float>{4.5f, 6.5f}));
    // The bursts end by themselves.
    for (int i = 0; i < 300; ++i)
        Frame(*game, 15);
    for (cParticleSystem* burst : game->bursts)
        EXPECT_FALSE(burst->IsActive());
}

// ---------------------------------------------------------------------------
// Flames on every floor

class FlameOnFloor : public GameTest, public ::testing::WithParamInterface<int> {};

// A flame burning in the middle of the board, seen from the top, on each
// floor picture the game ships, with the shipped flame effect: the flame's
// tile must be clearly brighter and clearly warmer (red minus blue) than the
// floor around it.
TEST_P(FlameOnFloor, StandsOutBrighterAndWarmerThanTheFloor)
{
    const int floor = GetParam();
    const std::string textures = CALBRA_DIST_DIR "/textures/";
    const std::string floorPicture = ReadFile(textures + "Floor" + std::to_string(floor) + ".jpg");
    ASSERT_FALSE(floorPicture.empty());
    for (int n = 0; n < 6; ++n)
        folder.Write("textures/Floor" + std::to_string(n) + ".jpg", floorPicture);
    for (const char* name : {"Flame.jpg", "lightmap.jpg", "Smoke.jpg"})
        folder.Write(std::string("textures/") + name, ReadFile(textures + name));
    folder.Write("Ini/Game.ini", ReadFile(CALBRA_DIST_DIR "/Ini/Game.ini"));
    WriteSet("Fire", {BoardText({"B...............", "C...............", "................", "................",
                             "................", "................", "........F.......", "................"})});
    auto game = Start("Fire");
    game->Keyboard('7', 0, 0);
    for (int i = 0; i < 120; ++i)
        Frame(*game, 16);

    // Means over a grid of points: the flame's tile, and the floor two to
    // three tiles away on every side (the same picture, four tiles to a
    // repeat, so every part of it counts).
    const auto mean = [&](double x0, double z0, double size) {
        std::array<double, 3> sum = {0, 0, 0};
        int n = 0;
        for (double dx = 0; dx <= size; dx += size / 8)
            for (double dz = 0; dz <= size; dz += size / 8) {
                const auto p = PixelOf(game->camera, x0 + dx, 0.0, z0 + dz);
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c];
                ++n;
            }
        for (double& s : sum)
            s /= n;
        return sum;
    };
    const auto flame = mean(8.2, 6.2, 0.6);
    std::array<double, 3> around = {0, 0, 0};
    for (auto [x, z] : {std::pair{5.0, 3.0}, std::pair{11.0, 3.0}, std::pair{5.0, 9.0}, std::pair{11.0, 9.0}}) {
        const auto part = mean(x, z, 1.0);
        for (int c = 0; c < 3; ++c)
            around[c] += part[c] / 4;
    }
    const double brighter = Luminance(flame) - Luminance(around);
    const double warmer = (flame[0] - flame[2]) - (around[0] - around[2]);
    RecordProperty("brighter", static_cast<int>(brighter));
    RecordProperty("warmer", static_cast<int>(warmer));
    EXPECT_GE(brighter, 60.0) << "floor " << floor << ": flame " << flame[0] << "," << flame[1] << "," << flame[2]
                              << " floor " << around[0] << "," << around[1] << "," << around[2];
    EXPECT_GE(warmer, 60.0) << "floor " << floor << ": flame " << flame[0] << "," << flame[1] << "," << flame[2]
                            << " floor " << around[0] << "," << around[1] << "," << around[2];
}

INSTANTIATE_TEST_SUITE_P(EveryFloor, FlameOnFloor, ::testing::Range(0, 6));

// ---------------------------------------------------------------------------
// Redo, the hint, the dead end

namespace {

// The ball must stop against the crate to go down the shaft to the flame;
// the crate pushed either way can never again stop the ball there.
const std::string kTrapLevel = BoardText({"################", "#B....C..#######", "#####.##########",
                                          "#####F##########", "################", "################",
                                          "################", "################", "################",
                                          "################", "################", "################"});

class PlayAidsTest : public GameTest {
protected:
    // A dark board: floors and walls, under which the aids show.
    void DarkBoard() const
    {
        // Glyphs overlap where they are full squares: a grey that adds up
        // without saturating.
        WritePicture("Font.jpg", 100, 100, 100);
        for (int n = 0; n < 6; ++n) WritePicture("Floor" + std::to_string(n) + ".jpg", 30, 30, 30);
        for (int n = 0; n < 8; ++n) WritePicture("Wall" + std::to_string(n) + ".jpg", 30, 30, 30);
        WritePicture("Smoke.jpg", 255, 255, 255);
    }

    // Frames of 15 ms (each waits for the solver's answer first).
    static void Frames(cGame& game, int count)
    {
        for (int i = 0; i < count; ++i) Frame(game, 15);
    }

    // The colour of the bottom line's middle; with a font picture that is
    // a full square the text is solid there.
    static std::vector<int> BottomLine()
    {
        return PixelAt(GlTestContext::Width() / 2, static_cast<int>(GlTestContext::Width() * 0.05 * 0.9));
    }
};

} // namespace

TEST_F(PlayAidsTest, YAndCtrlYRedoWhatUndoTookBack)
{
    WriteSet("Redo", {kUndoLevel});
    auto game = Start("Redo");
    Play(*game, "RDE");
    const std::string played = StateOf(*game);
    for (unsigned char redo : {static_cast<unsigned char>('y'), static_cast<unsigned char>('Y'), keys::CtrlY}) {
        SCOPED_TRACE(int(redo));
        Play(*game, "uuu");
        AudioLog::Clear();
        for (int i = 0; i < 3; ++i) game->Keyboard(redo, 0, 0);
        EXPECT_EQ(StateOf(*game), played);
        EXPECT_EQ(AudioLog::Count(AudioOp::Play, kChangeSound), 3);
        game->Keyboard(redo, 0, 0);
        EXPECT_EQ(AudioLog::Count(AudioOp::Play, kChangeSound), 3) << "nothing more to redo, no sound";
    }
}

TEST_F(PlayAidsTest, TheHintIsAnArrowOnTheFloorFromThePieceInTheDirectionToPush)
{
    DarkBoard();
    // The shortest way: the ball right, stopped by the crate, then down.
    WriteSet("Hint", {BoardText({"................", "................", "..B.........C...", "................",
                                 "...........F...."})});
    auto game = Start("Hint");
    game->Keyboard('7', 0, 0);
    Frames(*game, 100); // the top view settles
    // Ahead of the ball (to its right), behind it, and the bottom line.
    const auto ahead = [&] { return PixelOf(game->camera, 3.6, 0.0, 2.5); };
    const auto behind = [&] { return PixelOf(game->camera, 1.2, 0.0, 2.5); };
    EXPECT_LT(ahead()[1], 60) << "bare floor before the hint";
    EXPECT_LT(BottomLine()[1], 60);
    Play(*game, "H");
    Frames(*game, 2);
    ASSERT_EQ(game->session.Hint(), cPlaySession::eHint::Step);
    const auto arrow = ahead();
    EXPECT_GT(arrow[1], 150) << "green ahead of the ball";
    EXPECT_LT(arrow[0], arrow[1] - 60);
    EXPECT_LT(behind()[1], 60) << "and nothing behind it";
    EXPECT_GT(BottomLine()[1], 150) << "the step in words, in the hint's green";
    EXPECT_EQ(game->session.HintsUsed(), 1);
    // Asked again: the same, counted once.
    Play(*game, "H");
    Frames(*game, 2);
    EXPECT_GT(ahead()[1], 150);
    EXPECT_EQ(game->session.HintsUsed(), 1);
    // It goes with the next move.
    Play(*game, "R");
    Frames(*game, 2);
    EXPECT_EQ(game->session.Hint(), cPlaySession::eHint::Idle);
    EXPECT_LT(ahead()[1], 60) << "no arrow where it was";
    EXPECT_LT(BottomLine()[1], 60);
}

TEST_F(PlayAidsTest, ASlideIntoADeadEndIsSaidInOneLineUntilItIsTakenBack)
{
    DarkBoard();
    WriteSet("Trap", {kTrapLevel});
    for (const bool warning : {true, false}) {
        SCOPED_TRACE(warning ? "warning on" : "warning off");
        folder.Write("Ini/Options.ini", warning ? "" : "[Options]\nDeadEndWarning=0\n");
        ResetKeptLevels();
        auto game = Start("Trap");
        game->Keyboard('7', 0, 0);
        Frames(*game, 100); // the top view settles
        EXPECT_LT(BottomLine()[0], 60);
        Play(*game, "ER"); // the crate away from the shaft
        // Within half a second of the stop (the fixture's frames wait for
        // the solver, which needs a few milliseconds here).
        Frames(*game, 1);
        const auto line = BottomLine();
        if (warning) {
            EXPECT_GT(line[0], 150) << "amber";
            EXPECT_GT(line[1], 100);
            EXPECT_LT(line[2], line[0] - 60);
        } else {
            EXPECT_LT(line[0], 60) << "nothing said";
        }
        // The ball slides on in the dead end: still said.
        Play(*game, "ER");
        Frames(*game, 1);
        EXPECT_EQ(BottomLine()[0] > 150, warning);
        Play(*game, "uu");
        Frames(*game, 1);
        EXPECT_EQ(BottomLine()[0] > 150, warning) << "back on the crate's slide: the trap is still set";
        Play(*game, "u");
        Frames(*game, 1);
        EXPECT_LT(BottomLine()[0], 60) << "taken back: gone";
    }
}

// ---------------------------------------------------------------------------
// The level in progress, records, skipping

TEST_F(PlayAidsTest, ALevelLeftUnsolvedComesBackAsItWasWithItsUndo)
{
    const std::string other = BoardText({"B.F.............", "C..............."});
    WriteSet("Kept", {other, kUndoLevel});
    std::string left;
    {
        auto game = Start("Kept", 1);
        Play(*game, "DEULR");
        Play(*game, "H");
        Frames(*game, 2);
        left = StateOf(*game);
    }
    // Left with Escape (the screen is destroyed): back at level 1.
    {
        auto game = Start("Kept", 1);
        EXPECT_EQ(StateOf(*game), left);
        EXPECT_EQ(game->session.HintsUsed(), 1);
        int steps = 0;
        while (game->Undo()) ++steps;
        EXPECT_EQ(steps, 4) << "every step back to the level's start (a push against an obstacle is none)";
        Play(*game, "yyyy");
        EXPECT_EQ(StateOf(*game), left);
        game->Keyboard(keys::Escape, 0, 0);
    }
    // Restarted and left at its start: it starts fresh.
    {
        auto game = Start("Kept", 1);
        Play(*game, "2");
    }
    {
        auto game = Start("Kept", 1);
        EXPECT_EQ(game->session.HistorySize(), 0u) << "restarted, it starts fresh";
        Play(*game, "DEULR");
    }
    // Another level of the set started: it starts fresh, and leaving it
    // keeps that one instead.
    {
        auto game = Start("Kept", 0);
        EXPECT_EQ(game->session.HistorySize(), 0u);
        Play(*game, "D");
    }
    {
        auto game = Start("Kept", 1);
        EXPECT_EQ(game->session.HistorySize(), 0u) << "one level kept per set";
        Play(*game, "DE");
    }
    // The set's level changed since: the kept play does not fit it.
    WriteSet("Kept", {other, BoardText({".B..F.F.W.......", "................", ".C.............F"})});
    {
        auto game = Start("Kept", 1);
        EXPECT_EQ(game->session.HistorySize(), 0u);
        EXPECT_EQ(game->ballPos.x, 1.0f);
        EXPECT_EQ(game->ballPos.y, 0.0f);
    }
    // Solved, a level starts fresh.
    {
        auto game = Start("Kept", 0);
        Play(*game, "ED");
    }
    {
        auto game = Start("Kept", 0);
        ASSERT_EQ(game->session.HistorySize(), 2u);
        Play(*game, "uuR");
        EXPECT_EQ(game->levelIndex, 1);
    }
    cKeptLevel kept;
    EXPECT_FALSE(ReadKeptLevel("Kept", kept)) << "left at the next level's start: nothing to keep";
}

TEST_F(PlayAidsTest, ASolvedLevelIsRecordedAndSaysHowItWentOverTheNextBanner)
{
    const std::string quick = BoardText({"B.F.............", "................", "C..............."});
    WriteSet("Rec", {quick, quick, quick});
    struct Solve {
        const char* keys;
        const char* line;
        int fewest;
    } solves[] = {
        {"DUR", "Solved in 3 moves, best 1", 3},
        {"DUDUR", "Solved in 5 moves, best 1", 3},
        {"HR", "Solved in 1 move, best 1, 1 hint - New record", 1},
    };
    for (const Solve& solve : solves) {
        SCOPED_TRACE(solve.keys);
        auto game = Start("Rec");
        ASSERT_TRUE(WaitForBestSearch(*game));
        Play(*game, solve.keys);
        ASSERT_EQ(game->levelIndex, 1) << "the next level is up at once";
        EXPECT_STREQ(game->solvedLine, solve.line);
        const cLevelRecord record = ReadLevelRecord("Rec", 0);
        EXPECT_TRUE(record.solved);
        EXPECT_EQ(record.fewestMoves, solve.fewest);
        EXPECT_TRUE(record.withoutHints) << "the first two used none";
    }
    EXPECT_FALSE(ReadLevelRecord("Rec", 1).solved);
}

// On a light floor the solved line stands on a dark band, as the bottom line
// does; the band ends below the line and above the next level's banner.
TEST_F(PlayAidsTest, TheSolvedLineStandsOnADarkBandClearOfTheBanner)
{
    WritePicture("Font.jpg", 100, 100, 100);
    for (int n = 0; n < 6; ++n) WritePicture("Floor" + std::to_string(n) + ".jpg", 200, 200, 200);
    for (int n = 0; n < 8; ++n) WritePicture("Wall" + std::to_string(n) + ".jpg", 200, 200, 200);
    const std::string quick = BoardText({"B.F.............", "................", "C..............."});
    WriteSet("Light", {quick, quick});
    auto game = Start("Light");
    game->Keyboard('7', 0, 0);
    Frames(*game, 100); // the top view settles
    ASSERT_TRUE(WaitForBestSearch(*game));
    Play(*game, "R");
    ASSERT_EQ(game->levelIndex, 1);
    Frames(*game, 1);
    const float w = static_cast<float>(GlTestContext::Width()), h = static_cast<float>(GlTestContext::Height());
    const float S = std::min(w, h * 4.0f / 3.0f) * 0.05f;
    const int x = static_cast<int>(w * 0.5f);
    // In S above the middle: the band from 2 to about 3.2, the line's
    // glyphs from about 2.25, the banner's below 1.75.
    const auto at = [&](float above) { return PixelAt(x, static_cast<int>(h * 0.5f + S * above)); };
    const auto band = at(2.1f), clear = at(1.9f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_LT(band[c], clear[c] * 0.6) << "the band darkens the floor, channel " << c;
        EXPECT_GT(clear[c], 120) << "under the band the light floor shows, channel " << c;
    }
}

TEST_F(PlayAidsTest, NSkipsToTheNextLevelWhichCountsAsReachedButNeverCompletesTheSet)
{
    const std::string quick = BoardText({"B.F.............", "C..............."});
    const std::string noCrate = BoardText({"B.F............."});
    WriteSet("Skip", {kUndoLevel, quick, noCrate});
    {
        auto game = Start("Skip");
        AudioLog::Clear();
        Play(*game, "N");
        EXPECT_EQ(game->levelIndex, 1);
        EXPECT_EQ(AudioLog::Count(AudioOp::Play, kApplauseSound), 0) << "no applause for a skip";
        EXPECT_STREQ(game->solvedLine, "Level 0 skipped");
        // Level 2 cannot be played: level 1 is the last, and is not skipped.
        Play(*game, "N");
        EXPECT_EQ(game->levelIndex, 1);
        EXPECT_FALSE(game->finished);
        EXPECT_FALSE(game->setCompleted);
        EXPECT_NE(game->notice, nullptr);
    }
    EXPECT_EQ(ReadMaxLevel("Skip"), 1) << "reached";
    EXPECT_FALSE(ReadLevelRecord("Skip", 0).solved) << "not solved";
    // Solving the last level completes the set as before.
    auto game = Start("Skip", 1);
    Play(*game, "R");
    EXPECT_TRUE(game->finished);
    EXPECT_TRUE(game->setCompleted);
}

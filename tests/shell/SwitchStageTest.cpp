// SPDX-License-Identifier: GPL-3.0-or-later
// The screen switch, row by row: which screen comes next, which music is
// opened, that the old screen is destroyed (and when), and that the switch
// sound plays. Screens are finished by setting their result fields directly,
// as their own keys would.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>

#include "Clock.h"
#include "Congratulations.h"
#include "Game.h"
#include "GameChoice.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Options.h"
#include "ShellFixture.h"

namespace {

// What the old screen saw when it was destroyed.
struct Destruction {
    // The record is one global shared by the whole binary, so a test has to reset it before the
    // switch it examines.
    bool happened = false;
    // type_info objects live as long as the program, so this pointer stays valid after the screen
    // it describes is deleted.
    const std::type_info* currentType = nullptr; // the current screen's class at that moment
    bool musicHeld = false;                      // `music` still held a stream
    std::vector<AudioEvent> events;              // the audio record up to then
} destruction;

// A screen of class T that reports its destruction.
template <class T>
class Watched final : public T {
public:
    // Perfect forwarding keeps lvalues as references, so cOptions is handed the fixture's own
    // settings and music.
    template <class... A>
    explicit Watched(A&&... arguments) : T(std::forward<A>(arguments)...)
    {
    }
    // Runs before T's own destructor, while the T part of the screen is still whole. SwitchStage
    // deletes through the base class, so the report depends on the virtual destructor.
    ~Watched() override
    {
        destruction.happened = true;
        // Null means that no other screen was current: currentStage was either empty or still
        // pointing to this one. A non-null value proves that the next screen had already been
        // built.
        destruction.currentType = (currentStage && currentStage != this) ? &typeid(*currentStage) : nullptr;
        destruction.musicHeld = static_cast<bool>(music);
        destruction.events = AudioLog::Events();
    }
};

// Every test starts with the menu music open and its identity noted, then puts a finished screen
// through Switch and inspects currentStage, music, the audio record and `destruction`.
class SwitchStageTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the audio device is used.
        if (IsSkipped())
            return;
        destruction = Destruction{};
        // The menu music plays, as it does whenever the menu has been seen.
        OpenMusic(audioDevice, "./Music/menu.xm", music, settings->GetMusicVolume());
        ASSERT_TRUE(music);
        // The file name cannot tell a stream that went on from the same file opened again; the
        // identity can.
        menuMusic = music->identity();
        AudioLog::Start();
    }

    float Volume() const { return settings->GetSoundVolume(); }

    // Runs the switch on a finished screen.
    void Switch(cStage* stage)
    {
        // The result fields must be set before this call, since SwitchStage acts on them at once.
        // The old screen is gone afterwards, so the caller must not touch `stage` again; the new
        // one in currentStage is the caller's to delete.
        currentStage = stage;
        stage->finished = true;
        SwitchStage();
    }

    int menuMusic = 0; // the identity of the menu music stream
};

// Lists plays and rewinds of the switch sound in order. Comparing the list with {"play"} therefore
// catches a missing sound, a second one and a rewind: a play followed by a reset would give
// {"play", "rewind"}.
std::vector<std::string> PopPlays()
{
    std::vector<std::string> plays;
    for (const AudioEvent& e : AudioLog::Events())
        if (e.file == "./Wavs/pop.wav" && (e.op == AudioOp::Play || e.op == AudioOp::Reset))
            plays.push_back(e.op == AudioOp::Play ? "play" : e.op == AudioOp::Reset ? "rewind" : "other");
    return plays;
}

} // namespace

// Covers the switches that destroy the old screen before the next is built. Starting a set and
// quitting follow other rules and have tests of their own below.
TEST_F(SwitchStageTest, EveryRowCreatesItsScreenWithItsMusicAndPlaysTheSwitchSound)
{
    struct Row {
        const char* name;
        // A function rather than a ready screen, so that each screen is built inside the loop,
        // after the music and the destruction record have been renewed.
        std::function<cStage*()> make; // the finished screen, results set
        const std::type_info& next;
        // The pattern must match the whole path, hence the escaped dots; [01] accepts either of
        // the two victory pieces.
        const char* musicOpened; // a pattern, or nullptr: the menu music goes on untouched
    };
    const Row rows[] = {
        {"intro", [&] { return new Watched<cIntro>(audioDevice, Volume()); }, typeid(cMenu), "\\./Music/menu\\.xm"},
        {"menu: play",
         [&] { auto* s = new Watched<cMenu>(audioDevice, Volume()); s->choice = 0; return s; },
         typeid(cGameChoice), nullptr},
        {"menu: options",
         [&] { auto* s = new Watched<cMenu>(audioDevice, Volume()); s->choice = 1; return s; },
         typeid(cOptions), nullptr},
        {"menu: help",
         [&] { auto* s = new Watched<cMenu>(audioDevice, Volume()); s->choice = 2; return s; },
         typeid(cHelp), nullptr},
        {"level-set choice: backed out",
         [&] { auto* s = new Watched<cGameChoice>(audioDevice, Volume()); s->setChosen = false; return s; },
         typeid(cMenu), nullptr},
        {"game: left",
         [&] { auto* s = new Watched<cGame>("Test", 0, audioDevice, Volume()); s->setCompleted = false; return s; },
         typeid(cGameChoice), "\\./Music/menu\\.xm"},
        {"game: set completed",
         [&] { auto* s = new Watched<cGame>("Test", 0, audioDevice, Volume()); s->setCompleted = true; return s; },
         typeid(cCongratulations), "\\./Music/victoire[01]\\.xm"},
        {"congratulations", [&] { return new Watched<cCongratulations>(audioDevice, Volume()); },
         typeid(cGameChoice), "\\./Music/menu\\.xm"},
        {"options", [&] { return new Watched<cOptions>(audioDevice, settings, music, Volume()); }, typeid(cMenu),
         nullptr},
        {"help", [&] { return new Watched<cHelp>(audioDevice, Volume()); }, typeid(cMenu), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An earlier row may have replaced the music, so each row opens the menu music again and
        // notes the new identity.
        OpenMusic(audioDevice, "./Music/menu.xm", music, settings->GetMusicVolume());
        menuMusic = music->identity();
        destruction = Destruction{};
        cStage* old = row.make();
        // Drops what opening the music and building the old screen recorded, leaving only the
        // events of the switch itself.
        AudioLog::Clear();
        Switch(old);

        ASSERT_NE(currentStage, nullptr);
        // typeid compares the exact class, so a Watched<cMenu> would not pass for a cMenu: the
        // screen must be one the switch made.
        EXPECT_EQ(typeid(*currentStage), row.next);
        EXPECT_FALSE(currentStage->finished);
        EXPECT_TRUE(destruction.happened) << "the old screen was not destroyed";
        EXPECT_EQ(destruction.currentType, nullptr) << "the next screen existed before the old one went";
        EXPECT_EQ(PopPlays(), std::vector<std::string>{"play"}) << "one switch sound, not rewound";

        if (row.musicOpened) {
            // Exactly one opening is required, and the size is asserted first because opened[0] is
            // read next.
            std::vector<std::string> opened = AudioLog::MusicOpened();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_TRUE(std::regex_match(opened[0], std::regex(row.musicOpened))) << opened[0];
            ASSERT_TRUE(music);
            // Needed for rows such as the intro, where menu.xm follows menu.xm and the path alone
            // would prove nothing.
            EXPECT_NE(music->identity(), menuMusic) << "the music was opened afresh";
            EXPECT_TRUE(music->isPlaying());
            EXPECT_TRUE(music->getRepeat());
        } else {
            // Untouched means no opening, the same stream still playing, and neither a release nor
            // a rewind in the record.
            EXPECT_TRUE(AudioLog::MusicOpened().empty());
            EXPECT_EQ(music->identity(), menuMusic);
            EXPECT_TRUE(music->isPlaying());
            EXPECT_EQ(AudioLog::Count(AudioOp::Release, "./Music/menu.xm"), 0);
            EXPECT_EQ(AudioLog::Count(AudioOp::Reset, "./Music/menu.xm"), 0) << "the menu music was restarted";
        }
        // The test owns the new screen. Clearing the pointer keeps the next row from meeting a
        // deleted screen.
        delete currentStage;
        currentStage = nullptr;
    }
}

// Here the order is reversed: the game is built while the choice still exists, because it takes
// the set name and level from it. The snapshot taken in ~Watched shows what had happened by then.
TEST_F(SwitchStageTest, StartingASetStopsTheMusicBuildsTheGameFromTheChoiceThenDestroysTheChoice)
{
    std::set<std::string> pieces;
    // Frozen clock values make the run repeatable, while their spread gives the random choice of
    // piece room to vary.
    for (std::uint32_t clock : {1000u, 2345u, 77777u, 123456u, 999999u, 4000000u, 31415926u, 271828182u}) {
        SCOPED_TRACE(clock);
        ClockFreeze(clock);
        OpenMusic(audioDevice, "./Music/menu.xm", music, settings->GetMusicVolume());
        destruction = Destruction{};
        auto* choice = new Watched<cGameChoice>(audioDevice, Volume());
        choice->setChosen = true;
        choice->setName = "Test";
        // Not zero, so a game that ignored the choice and began at the first level would fail.
        choice->levelIndex = 2;
        AudioLog::Clear();
        Switch(choice);

        auto* game = dynamic_cast<cGame*>(currentStage);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(std::string(game->setName), "Test");
        EXPECT_EQ(game->levelIndex, 2);
        // The old screen went after the game had been built, and the menu
        // music had stopped before: its release came right after the switch
        // sound, ahead of anything the game opened.
        EXPECT_TRUE(destruction.happened);
        // Asserted before it is dereferenced; null would mean that the choice went before the game
        // was current.
        ASSERT_NE(destruction.currentType, nullptr);
        EXPECT_EQ(*destruction.currentType, typeid(cGame));
        // At that moment the menu stream had been let go and the game's piece was not yet held.
        EXPECT_FALSE(destruction.musicHeld);
        ASSERT_GE(destruction.events.size(), 2u);
        // The record was cleared just before the switch, so index 0 is the first thing the switch
        // did.
        EXPECT_EQ(destruction.events[0].op, AudioOp::Play);
        EXPECT_EQ(destruction.events[0].file, "./Wavs/pop.wav");
        EXPECT_EQ(destruction.events[1].op, AudioOp::Release);
        EXPECT_EQ(destruction.events[1].file, "./Music/menu.xm");
        EXPECT_TRUE(AudioLog::MusicOpened().size() == 1);
        // Only music openings are forbidden here; the game may open its sound effects while it is
        // being built.
        for (const AudioEvent& e : destruction.events)
            EXPECT_FALSE(e.music && e.op == AudioOp::Open) << "the game music was opened before the choice went";

        std::vector<std::string> opened = AudioLog::MusicOpened();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(std::regex_match(opened[0], std::regex("\\./Music/[0-3]\\.it"))) << opened[0];
        pieces.insert(opened[0]);
        ASSERT_TRUE(music);
        EXPECT_TRUE(music->isPlaying());
        delete currentStage;
        currentStage = nullptr;
    }
    // Ends the freeze so that later tests do not inherit the last fixed time.
    ClockRelease();
    EXPECT_GE(pieces.size(), 2u) << "the playing piece is drawn anew for each game";
}

TEST_F(SwitchStageTest, MusicIsOpenedAtTheVolumeOfTheMomentAndNotStartedAtZero)
{
    // Changed after SetUp opened the menu music, so 0.7 can only come from reading the setting
    // during the switch: 7 on the settings' scale is 7 / 10 for the stream.
    settings->SetMusicVolume(7);
    Switch(new cIntro(audioDevice, Volume()));
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->getVolume(), 0.7f);
    EXPECT_TRUE(music->isPlaying());
    delete currentStage;

    settings->SetMusicVolume(0);
    // Without this the play recorded in the first half would be counted by the last check.
    AudioLog::Clear();
    Switch(new cCongratulations(audioDevice, Volume()));
    ASSERT_TRUE(music) << "opened all the same";
    EXPECT_FLOAT_EQ(music->getVolume(), 0.0f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(AudioLog::Count(AudioOp::Play, "./Music/menu.xm"), 0);
}

// Calls SwitchStage directly, since the Switch helper would mark the screen as finished. Comparing
// pointers shows that it is the same object and not another menu.
TEST_F(SwitchStageTest, AScreenThatHasNotFinishedStays)
{
    auto* menu = new cMenu(audioDevice, Volume());
    currentStage = menu;
    AudioLog::Clear();
    SwitchStage();
    EXPECT_EQ(currentStage, menu);
    EXPECT_TRUE(AudioLog::Events().empty()) << "no switch sound";
}

TEST_F(SwitchStageTest, MissingMusicLeavesSilenceAndTheRoadGoesOn)
{
    // Replaces the piece with a file of zero bytes: it exists but holds no music. SetUp's stream
    // is still open at this point, so an empty `music` afterwards also shows that the old stream
    // was dropped.
    folder.Write("Music/menu.xm", "");
    Switch(new cIntro(audioDevice, Volume()));
    EXPECT_EQ(typeid(*currentStage), typeid(cMenu));
    EXPECT_FALSE(music);
    EXPECT_TRUE(AudioLog::Opened("./Music/menu.xm", true));
}

namespace {
// Each line is printed only if its fact holds, and the death test expects all three in this order,
// so one missing line fails it.
void ReportQuit()
{
    // Runs inside exit(), before the process's own objects go.
    if (destruction.happened)
        std::fputs("menu destroyed\n", stderr);
    if (AudioLog::Count(AudioOp::Play, "./Wavs/pop.wav") == 1)
        std::fputs("switch sound played\n", stderr);
    if (currentStage == nullptr)
        std::fputs("no screen left\n", stderr);
}
} // namespace

TEST_F(SwitchStageTest, QuitFromTheMenuDestroysItPlaysTheSoundAndEndsWithCodeZero)
{
    // The threadsafe style runs the test binary again for the child instead of only forking, so
    // the child goes through SetUp itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process alone. ReportQuit is registered before Switch
    // because the quit never returns; if it did return, the death test would fail.
    EXPECT_EXIT(
        {
            auto* menu = new Watched<cMenu>(audioDevice, Volume());
            menu->choice = 3;
            std::atexit(ReportQuit);
            Switch(menu);
        },
        ::testing::ExitedWithCode(0), "menu destroyed\nswitch sound played\nno screen left");
}

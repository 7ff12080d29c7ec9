// SPDX-License-Identifier: GPL-3.0-or-later
// The options: the entries and their keys, the two volume scales acting at
// once on the music and on the screen's own sound, the volumes stored on
// leaving and read back, and the reset of the progress.
#include <GL/freeglut.h>

#include "Clock.h"
#include "Options.h"
#include "ParticleManager.h"
#include "Settings.h"
#include "ScreenFixture.h"

namespace {

// Drives the options screen by its keys and checks three things: its fields, the sounds and
// volumes noted in AudioLog, and the files in the test folder. A test usually writes the stored
// volumes first, then makes a cSettings that reads them, then the screen on top of it; that order
// matters, since a file written later would not reach the settings. Changes act on the sound at
// once but are stored when the screen is left, so a second cSettings made afterwards shows what
// was kept.
class OptionsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        WriteSound("tut.wav");
        // This file is there for the tests that open it with OpenMusic; the others run the screen
        // with an empty stream.
        folder.Write("Music/menu.wav", ToneWav(2000));
    }

    // The levels are whole tenths: 7 is read back as 0.7. They are written without a range check,
    // which lets a test store 12. Call this before the cSettings that should see the values is
    // made.
    void WriteVolumes(int music, int sound) const
    {
        folder.Write("Ini/Options.ini", "[Music]\nVolume=" + std::to_string(music) + "\n[Sound]\nVolume=" +
                                            std::to_string(sound) + "\n");
    }

    // Counts since the log was last emptied, so a test that has already moved between entries
    // clears it before counting.
    static int Tuts() { return AudioLog::Count(AudioOp::Play, "./Wavs/tut.wav"); }

    // The events of one kind on the music since the last Take.
    static std::vector<AudioEvent> MusicEvents(AudioOp op)
    {
        // Reading does not empty the log, so a test can ask for the size first and for the first
        // event afterwards. The screen's own sound is left out by event.music.
        std::vector<AudioEvent> found;
        for (const AudioEvent& event : AudioLog::Events())
            if (event.music && event.op == op)
                found.push_back(event);
        return found;
    }

    // Empty until a test has OpenMusic fill it. The reference is shared with the screen, so the
    // test can ask the stream itself whether it plays.
    RefPtr<OutputStream> music;
};

} // namespace

TEST_F(OptionsTest, MovesBetweenTheFiveEntriesWithTheUpAndDownArrows)
{
    cSettings settings;
    cOptions options(device, &settings, music, 1.0f);
    // Shown from the top: music, sound, the dead-end warning (4), reset, back.
    const int expected[] = {3, 2, 4, 1, 0, 3};
    // The numbers do not follow the order on screen: entry 4 stands between 1 and 2. The first and
    // the last press both start at the top entry, 0, and wrap to the bottom one, 3.
    for (int entry : expected) {
        options.SpecialKey(GLUT_KEY_UP, 0, 0);
        EXPECT_EQ(options.entry, entry);
    }
    options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
    EXPECT_EQ(options.entry, 0);
    // Six presses up and one down, each with one tut, including those that wrap.
    EXPECT_EQ(Tuts(), 7);
    // Enter and space do nothing on the volumes.
    for (unsigned char key : std::initializer_list<unsigned char>{13, 32, 'y', 'a'})
        options.Keyboard(key, 0, 0);
    // From music to sound, so that Enter is tried on the second volume as well.
    options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
    options.Keyboard(13, 0, 0);
    EXPECT_FALSE(options.finished);
    EXPECT_FALSE(options.askingReset);
}

TEST_F(OptionsTest, StoresTheVolumesOnLeavingAndReadsThemBack)
{
    WriteVolumes(10, 10);
    {
        cSettings settings;
        cOptions options(device, &settings, music, 1.0f);
        // 10 - 3 = 7 for the music; after the move down, 10 - 7 = 3 for the sound.
        for (int i = 0; i < 3; ++i)
            options.SpecialKey(GLUT_KEY_LEFT, 0, 0);
        options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
        for (int i = 0; i < 7; ++i)
            options.SpecialKey(GLUT_KEY_LEFT, 0, 0);
        EXPECT_EQ(options.musicTenths, 7);
        EXPECT_EQ(options.soundTenths, 3);
        // Escape stores both levels. The block then ends, so the checks below depend on the file
        // and not on objects still alive.
        options.Keyboard(27, 0, 0);
        EXPECT_TRUE(options.finished);
    }
    cSettings restarted;
    EXPECT_FLOAT_EQ(restarted.GetMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(restarted.GetSoundVolume(), 0.3f);
    cOptions options(device, &restarted, music, restarted.GetSoundVolume());
    EXPECT_EQ(options.musicTenths, 7);
    EXPECT_EQ(options.soundTenths, 3);

    // Leaving by the last entry without a change stores the same levels.
    folder.Write("Ini/Options.ini", "");
    // One press up from the top entry wraps to the last one, where space leaves the screen as
    // Escape does.
    options.SpecialKey(GLUT_KEY_UP, 0, 0);
    options.Keyboard(32, 0, 0);
    EXPECT_TRUE(options.finished);
    cSettings again;
    EXPECT_FLOAT_EQ(again.GetMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(again.GetSoundVolume(), 0.3f);
}

TEST_F(OptionsTest, KeepsTheScalesBetweenZeroAndTenSilently)
{
    struct Case {
        int music, sound; // stored levels
        int entry;
        int key;
    };
    // Each case starts at one end of a scale and pushes outwards. The other scale stands at 5 and
    // must not move either.
    const Case cases[] = {{10, 5, 0, GLUT_KEY_RIGHT}, {0, 5, 0, GLUT_KEY_LEFT}, {5, 10, 1, GLUT_KEY_RIGHT},
                          {5, 0, 1, GLUT_KEY_LEFT}};
    for (const Case& c : cases) {
        WriteVolumes(c.music, c.sound);
        cSettings settings;
        cOptions options(device, &settings, music, 1.0f);
        if (c.entry == 1)
            options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
        // Moving to the sound entry has played a tut of its own, which must not count against the
        // silence checked below.
        AudioLog::Clear();
        options.SpecialKey(c.key, 0, 0);
        EXPECT_EQ(options.musicTenths, c.music);
        EXPECT_EQ(options.soundTenths, c.sound);
        EXPECT_EQ(Tuts(), 0);
    }
}

TEST_F(OptionsTest, MovesALevelAboveTenFromAHandEditedFileBothWays)
{
    // Only 10 itself stops the right arrow: 12 goes up to 13 and down to 11,
    // and the volume applied is the new level x 0.1, above 1.0 as it is.
    struct Case {
        int entry;
        int key;
        int expected;
    };
    const Case cases[] = {{0, GLUT_KEY_RIGHT, 13}, {0, GLUT_KEY_LEFT, 11}, {1, GLUT_KEY_RIGHT, 13},
                          {1, GLUT_KEY_LEFT, 11}};
    for (const Case& c : cases) {
        // The trace shows entry and key in one number: with GLUT's 102 for the right arrow and 100
        // for the left, 1102 is the sound entry going up.
        SCOPED_TRACE(c.entry * 1000 + c.key);
        WriteVolumes(12, 12);
        cSettings settings;
        // The music is opened at 1.2 already, so the test covers a volume above 1.0 both before
        // and after the key.
        OpenMusic(device, "./Music/menu.wav", music, settings.GetMusicVolume());
        ASSERT_TRUE(music);
        cOptions options(device, &settings, music, settings.GetSoundVolume());
        if (c.entry == 1)
            options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
        AudioLog::Clear();
        options.SpecialKey(c.key, 0, 0);
        EXPECT_EQ(c.entry == 0 ? options.musicTenths : options.soundTenths, c.expected);
        // The other scale keeps its 12: it is not pulled back to 10 when its neighbour moves.
        EXPECT_EQ(c.entry == 0 ? options.soundTenths : options.musicTenths, 12);
        EXPECT_EQ(Tuts(), 1);
        // No volume set here is negative, so -1 would show that no matching event came. For entry
        // 0 the music's events are taken, for entry 1 those of the screen's own sound, and the
        // last one wins.
        float applied = -1.0f;
        for (const AudioEvent& event : AudioLog::Events())
            if (event.op == AudioOp::Volume && event.music == (c.entry == 0))
                applied = event.volume;
        EXPECT_FLOAT_EQ(applied, static_cast<float>(c.expected) * 0.1f);
        EXPECT_TRUE(music->isPlaying());
        options.Keyboard(27, 0, 0);
        // The level is stored as it is, 13 or 11, without being cut to 10. The warning was not
        // touched, and no section for it appears in the file.
        EXPECT_EQ(folder.Read("Ini/Options.ini"), c.entry == 0 ? "[Music]\nVolume=" + std::to_string(c.expected) +
                                                                    "\n[Sound]\nVolume=12\n"
                                                              : "[Music]\nVolume=12\n[Sound]\nVolume=" +
                                                                    std::to_string(c.expected) + "\n");
        // Drops the fixture's reference, so the next case opens a stream of its own at its own
        // volume.
        music = nullptr;
    }
}

TEST_F(OptionsTest, StopsTheMusicAtZeroAndStartsItAgainAtOne)
{
    // At level 1 a single press to the left reaches 0, the step that stops the music.
    WriteVolumes(1, 10);
    cSettings settings;
    OpenMusic(device, "./Music/menu.wav", music, settings.GetMusicVolume());
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->isPlaying());
    cOptions options(device, &settings, music, 1.0f);
    // Opening the music has left events of its own in the log. They must go, or the counts below
    // would include them.
    AudioLog::Clear();

    options.SpecialKey(GLUT_KEY_LEFT, 0, 0);
    EXPECT_EQ(options.musicTenths, 0);
    EXPECT_FALSE(music->isPlaying());
    // The count is asserted, not just expected, because the next line reads element 0. The volume
    // is set to 0 even though the stream is stopped as well.
    ASSERT_EQ(MusicEvents(AudioOp::Volume).size(), 1u);
    EXPECT_FLOAT_EQ(MusicEvents(AudioOp::Volume)[0].volume, 0.0f);
    EXPECT_EQ(Tuts(), 1);

    AudioLog::Clear();
    options.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    EXPECT_EQ(options.musicTenths, 1);
    EXPECT_TRUE(music->isPlaying());
    ASSERT_EQ(MusicEvents(AudioOp::Volume).size(), 1u);
    EXPECT_FLOAT_EQ(MusicEvents(AudioOp::Volume)[0].volume, 0.1f);
    // Leaving 0 takes both a new volume and one start of the stream; the volume alone would leave
    // it silent.
    EXPECT_EQ(MusicEvents(AudioOp::Play).size(), 1u);

    AudioLog::Clear();
    options.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    EXPECT_FLOAT_EQ(music->getVolume(), 0.2f);
    EXPECT_TRUE(MusicEvents(AudioOp::Play).empty()) << "only leaving 0 starts the music";
}

TEST_F(OptionsTest, StartsMusicOpenedAtVolumeZero)
{
    WriteVolumes(0, 10);
    cSettings settings;
    // At volume 0 OpenMusic still gives a stream but does not start it. The screen therefore has
    // to start music that has not played before, not only music it stopped itself.
    OpenMusic(device, "./Music/menu.wav", music, settings.GetMusicVolume());
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->isPlaying());
    cOptions options(device, &settings, music, 1.0f);
    options.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(OptionsTest, MovesTheMusicScaleWithoutMusic)
{
    WriteVolumes(4, 10);
    cSettings settings;
    // With an empty stream there is nothing to set or start, but the level still goes from 4 to 5
    // and is stored as 0.5 on leaving.
    cOptions options(device, &settings, RefPtr<OutputStream>(), 1.0f);
    options.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    options.Keyboard(27, 0, 0);
    EXPECT_FLOAT_EQ(cSettings().GetMusicVolume(), 0.5f);
}

TEST_F(OptionsTest, PlaysItsOwnSoundAtTheNewSoundVolume)
{
    WriteVolumes(10, 5);
    cSettings settings;
    cOptions options(device, &settings, music, settings.GetSoundVolume());
    // Goes to the sound entry first; the tut of that move is cleared away so that the log holds
    // the events of one key press.
    options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
    AudioLog::Clear();
    options.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    // Level 5 goes to 6, so the volume must be 0.6. The log must hold these three events and no
    // more: a fourth would mean a second sound or a change to the music.
    std::vector<AudioEvent> events = AudioLog::Take();
    // The volume changes before the sound restarts from its beginning.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].op, AudioOp::Volume);
    EXPECT_FLOAT_EQ(events[0].volume, 0.6f);
    EXPECT_EQ(events[1].op, AudioOp::Reset);
    EXPECT_EQ(events[2].op, AudioOp::Play);
    EXPECT_EQ(events[2].file, "./Wavs/tut.wav");
    EXPECT_FLOAT_EQ(settings.GetSoundVolume(), 0.5f) << "stored only on leaving";
}

TEST_F(OptionsTest, DeletesTheProgressOnlyAfterYes)
{
    folder.Write("Ini/Niveaux.ini", "[:LastLevel]\nName=A\n[A]\nMax=3\nNb=2\n");
    cSettings settings;
    cOptions options(device, &settings, music, 1.0f);
    // Three presses pass 1 and 4 and stop at 2, the reset entry.
    for (int i = 0; i < 3; ++i)
        options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
    options.Keyboard(13, 0, 0);
    EXPECT_TRUE(options.askingReset);

    // While the question is shown the special keys and other letters do nothing.
    AudioLog::Clear();
    for (int key : {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_RIGHT})
        options.SpecialKey(key, 0, 0);
    options.Keyboard('a', 0, 0);
    // Enter opened the question but does not answer it, so pressing it twice by mistake deletes
    // nothing.
    options.Keyboard(13, 0, 0);
    EXPECT_EQ(options.entry, 2);
    EXPECT_TRUE(options.askingReset);
    EXPECT_EQ(Tuts(), 0);

    // Escape is one of the answers: while the question is shown it means no and does not leave the
    // screen. Space asks again at the end of each round, so the question is open once more when
    // the loop is done.
    for (unsigned char no : std::initializer_list<unsigned char>{'n', 'N', 27}) {
        options.Keyboard(no, 0, 0);
        EXPECT_FALSE(options.askingReset);
        EXPECT_FALSE(options.finished);
        EXPECT_TRUE(folder.Exists("Ini/Niveaux.ini"));
        options.Keyboard(32, 0, 0);
        EXPECT_TRUE(options.askingReset);
    }
    // These two files are written while the question is already on screen, so the deletion has to
    // deal with what is there at the moment of the answer.
    folder.Write("Ini/Records.ini", "[A]\nLevel0=4 1\n");
    folder.Write("Ini/InProgress.ini", "[A]\nKept=2 0 x\n");
    options.Keyboard('y', 0, 0);
    EXPECT_FALSE(options.askingReset);
    EXPECT_FALSE(options.finished);
    EXPECT_FALSE(folder.Exists("Ini/Niveaux.ini"));
    EXPECT_FALSE(folder.Exists("Ini/Records.ini")) << "the records go with the progress";
    EXPECT_FALSE(folder.Exists("Ini/InProgress.ini")) << "and so do the levels in progress";

    // Again with nothing to delete, and with a capital Y.
    options.Keyboard(13, 0, 0);
    // The files are gone by now; the answer must still close the question. The Escape after it
    // finds no question and leaves the screen.
    options.Keyboard('Y', 0, 0);
    EXPECT_FALSE(options.askingReset);
    options.Keyboard(27, 0, 0);
    EXPECT_TRUE(options.finished);
}

TEST_F(OptionsTest, TurnsTheDeadEndWarningOffAndOnAndKeepsTheChoice)
{
    // Written once, before the loop: writing it again in the second pass would wipe out the choice
    // stored by the first.
    WriteVolumes(5, 5);
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        cSettings settings;
        // The first pass finds no stored choice and starts with the warning on. The second reads
        // the off that the first one left.
        EXPECT_EQ(before, settings.deadEndWarning) << "on unless the player turned it off";
        cOptions options(device, &settings, music, 1.0f);
        options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
        options.SpecialKey(GLUT_KEY_DOWN, 0, 0);
        ASSERT_EQ(options.entry, 4);
        AudioLog::Clear();
        // Enter, left and right each turn it over, with a tut.
        options.Keyboard(13, 0, 0);
        options.SpecialKey(GLUT_KEY_LEFT, 0, 0);
        options.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
        // Three turns are an odd number, so the value ends opposite to where it began: off after
        // the first pass, on after the second.
        EXPECT_EQ(!before, options.deadEndWarning);
        EXPECT_EQ(Tuts(), 3);
        EXPECT_EQ(before, ReadDeadEndWarning()) << "stored only on leaving";
        options.Keyboard(27, 0, 0);
        EXPECT_EQ(!before, ReadDeadEndWarning());
    }
    // Once it has been changed, the warning is written out even when it is back on, as
    // DeadEndWarning=1.
    EXPECT_EQ(folder.Read("Ini/Options.ini"), "[Music]\nVolume=5\n[Sound]\nVolume=5\n[Options]\nDeadEndWarning=1\n");
}

TEST_F(OptionsTest, MarksTheCurrentValueUnderEachScale)
{
    // A bright mark makes the place of each value visible on the dark background.
    WritePicture("Mousse.jpg", 0, 0, 0);
    // The least and greatest values of size, life and colour are equal, which leaves no random
    // spread in them: the mark is white and keeps its size.
    folder.Write("Ini/OptionsPS.ini", Effect("Option", "pos.x=0\nduration=0\nstartSizeMin=0.1\nstartSizeMax=0.1\n"
                                                       "endSizeMin=0.1\nendSizeMax=0.1\nlifeMin=100000\nlifeMax=100000\n"
                                                       "startColorMin.r=1\nstartColorMin.g=1\nstartColorMin.b=1\n"
                                                       "startColorMax.r=1\nstartColorMax.g=1\nstartColorMax.b=1\n"
                                                       "endColorMin.r=1\nendColorMin.g=1\nendColorMin.b=1\nendColorMin.a=1\n"
                                                       "endColorMax.r=1\nendColorMax.g=1\nendColorMax.b=1\nendColorMax.a=1\n"));
    // 0 and 10 put the two marks at opposite ends of their scales, so one cannot be taken for the
    // other.
    WriteVolumes(0, 10);
    cSettings settings;
    cOptions options(device, &settings, music, 1.0f);
    ASSERT_NE(options.optionEffect, nullptr);
    ClockFreeze(kStartClock + 50);
    options.Draw();
    // Project the mark's expected places and look for light there.
    auto brightAt = [](float x, float y) {
        // The camera is set up again on a pushed matrix, but the projection and viewport are read
        // as Draw left them, so this must run after a frame. PixelAt takes the projected point as
        // it is, without turning y over as a mouse click needs.
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        gluLookAt(0.0, 0.0, 4.375, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glPopMatrix();
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx, wy, wz;
        gluProject(x, y, 0.0, model, projection, viewport, &wx, &wy, &wz);
        std::vector<int> pixel = PixelAt(static_cast<int>(wx), static_cast<int>(wy));
        // White gives 765. Two full channels give 510 at most, so all three must be bright to pass
        // 600.
        return pixel[0] + pixel[1] + pixel[2] > 600;
    };
    // Music at 0 on the selected scale (1.5 times larger), sound at 10.
    EXPECT_TRUE(brightAt(1.5f * (0 * 0.272f - 1.39f), 1.2f - 1.5f * 0.25f));
    // The sound mark for 10 is at x = 2.72 - 1.39 = 1.33 and y = -0.05, on a scale of plain size
    // because the music is selected.
    EXPECT_TRUE(brightAt(10 * 0.272f - 1.39f, 0.2f - 0.25f));
    // The same x at the height of the music mark falls between 8 and 9 on the larger scale. It
    // must be dark while the music is at 0, which also shows that the background alone does not
    // count as bright.
    EXPECT_FALSE(brightAt(10 * 0.272f - 1.39f, 1.2f - 1.5f * 0.25f));
}

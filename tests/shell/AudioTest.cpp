// SPDX-License-Identifier: GPL-3.0-or-later
// The audio layer with SDL's dummy driver (the real mixer without a sound
// card), with no device at all, and with the disk driver, whose output file
// shows what a player would hear.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "Audio.h"
#include "TempGameFolder.h"
#include "TestSounds.h"

namespace {

using namespace std::chrono_literals;

// Waits up to two seconds for a condition the mixer thread brings about.
template <class F>
bool Eventually(F condition)
{
    for (int i = 0; i < 200; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder.Write("Wavs/pop.wav", MakeWav(60));
        folder.Write("Wavs/long.wav", MakeWav(3000));
        folder.Write("Music/menu.xm", MakeWav(3000)); // the format is found from the content
        folder.Write("Music/broken.it", "IMPM but nothing else");
        AudioLog::Start();
    }
    void TearDown() override { AudioLog::Stop(); }

    TempGameFolder folder;
};

} // namespace

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentAndNothingBreaks)
{
    setenv("SDL_AUDIODRIVER", "calbra-no-such-driver", 1);
    RefPtr<AudioDevice> device = OpenDevice();
    EXPECT_FALSE(device);
    RefPtr<OutputStream> music, sound;
    OpenMusic(device, "./Music/menu.xm", music, 1.0f);
    OpenSoundEffect(device, "./Wavs/pop.wav", 1.0f, sound);
    PlaySound(sound, true);
    PlaySound(sound, false);
    EXPECT_FALSE(music);
    EXPECT_FALSE(sound);
    EXPECT_TRUE(AudioLog::Events().empty());
}

TEST_F(AudioTest, ASoundEffectIsOpenedStoppedAtItsVolumeAndFoundWithoutRegardToCase)
{
    RefPtr<AudioDevice> device = OpenDevice();
    ASSERT_TRUE(device);
    EXPECT_EQ(OpenDevice().get(), device.get()) << "one device per process";
    RefPtr<OutputStream> sound;
    OpenSoundEffect(device, "./WAVS/POP.WAV", 0.3f, sound);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(sound->getRepeat());
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.3f);
    EXPECT_TRUE(AudioLog::Opened("./WAVS/POP.WAV"));

    // Opening into a holder lets its old stream go first.
    OpenSoundEffect(device, "./Wavs/missing.wav", 1.0f, sound);
    EXPECT_FALSE(sound);
    auto events = AudioLog::Take();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2].op, AudioOp::Release);
    EXPECT_EQ(events[events.size() - 2].file, "./WAVS/POP.WAV");
    EXPECT_EQ(events.back().op, AudioOp::Open);
    EXPECT_FALSE(events.back().opened);
    PlaySound(sound, true); // an empty holder: nothing
    EXPECT_TRUE(AudioLog::Events().empty());
}

TEST_F(AudioTest, PlayWithoutRewindGoesOnAndWithRewindRestarts)
{
    RefPtr<AudioDevice> device = OpenDevice();
    ASSERT_TRUE(device);
    RefPtr<OutputStream> sound;
    OpenSoundEffect(device, "./Wavs/long.wav", 1.0f, sound);
    ASSERT_TRUE(sound);
    AudioLog::Clear();

    PlaySound(sound, false);
    EXPECT_TRUE(sound->isPlaying());
    PlaySound(sound, false);
    PlaySound(sound, true);
    EXPECT_TRUE(sound->isPlaying());
    auto events = AudioLog::Take();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].op, AudioOp::Play);
    EXPECT_FALSE(events[0].flag) << "the first play starts the sound";
    EXPECT_EQ(events[1].op, AudioOp::Play);
    EXPECT_TRUE(events[1].flag) << "a second play without rewind changes nothing";
    EXPECT_EQ(events[2].op, AudioOp::Reset);
    EXPECT_EQ(events[3].op, AudioOp::Play);

    // stop keeps the place; play goes on from there.
    sound->stop();
    EXPECT_FALSE(sound->isPlaying());
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(AudioTest, AFinishedSoundPlaysAgainFromItsStart)
{
    RefPtr<AudioDevice> device = OpenDevice();
    ASSERT_TRUE(device);
    RefPtr<OutputStream> pop, other;
    OpenSoundEffect(device, "./Wavs/pop.wav", 1.0f, pop);
    OpenSoundEffect(device, "./Wavs/long.wav", 1.0f, other);
    ASSERT_TRUE(pop && other);
    PlaySound(other, false);
    PlaySound(pop, false);
    // Each stream has its own channel: both play at once.
    EXPECT_TRUE(pop->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    ASSERT_TRUE(Eventually([&] { return !pop->isPlaying(); })) << "a 60 ms sound never ended";
    EXPECT_TRUE(other->isPlaying());
    AudioLog::Clear();
    PlaySound(pop, false);
    EXPECT_TRUE(pop->isPlaying());
    auto events = AudioLog::Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].flag) << "the finished sound started again";
}

TEST_F(AudioTest, MusicRepeatsAndPlaysUnlessItsVolumeIsZero)
{
    RefPtr<AudioDevice> device = OpenDevice();
    ASSERT_TRUE(device);
    RefPtr<OutputStream> music;
    OpenMusic(device, "./Music/menu.xm", music, 0.7f);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->getRepeat());
    EXPECT_FLOAT_EQ(music->getVolume(), 0.7f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(AudioLog::Count(AudioOp::Play, "./Music/menu.xm"), 1);

    AudioLog::Clear();
    OpenMusic(device, "./Music/menu.xm", music, 0.0f);
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->isPlaying()) << "volume 0: opened, not started";
    auto events = AudioLog::Take();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].op, AudioOp::Release) << "the old music goes before the new file is opened";
    EXPECT_EQ(events[1].op, AudioOp::Open);
    EXPECT_EQ(AudioLog::Count(AudioOp::Play, "./Music/menu.xm"), 0);

    // Raising the volume and playing, as the options screen does, starts it.
    music->setVolume(0.5f);
    music->play();
    EXPECT_TRUE(music->isPlaying());
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(Mix_PlayingMusic() && !Mix_PausedMusic());

    // A missing or unreadable file: no music, and the old one is gone.
    OpenMusic(device, "./Music/broken.it", music, 1.0f);
    EXPECT_FALSE(music);
    EXPECT_TRUE(AudioLog::Opened("./Music/broken.it", true));
    EXPECT_FALSE(AudioLog::Opened("./Music/broken.it"));
    EXPECT_FALSE(Mix_PlayingMusic());
    OpenMusic(device, "./Music/nothing.xm", music, 1.0f);
    EXPECT_FALSE(music);
}

TEST_F(AudioTest, ReleasingTheMusicStopsIt)
{
    RefPtr<AudioDevice> device = OpenDevice();
    ASSERT_TRUE(device);
    RefPtr<OutputStream> music;
    OpenMusic(device, "./Music/menu.xm", music, 1.0f);
    ASSERT_TRUE(music);
    RefPtr<OutputStream> options = music; // a second holder keeps it alive
    music = nullptr;
    EXPECT_TRUE(options->isPlaying());
    options = nullptr;
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(AudioLog::Count(AudioOp::Release, "./Music/menu.xm"), 1);
}

namespace {

// The loudest sample of a 16-bit mix written by SDL's disk driver.
int Peak(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

// Runs a device on the disk driver for a while and returns the peak it wrote.
template <class F>
int Hear(const std::string& file, F play)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        RefPtr<AudioDevice> device = OpenDevice();
        if (!device)
            return -1;
        RefPtr<OutputStream> a, b;
        play(device, a, b);
        std::this_thread::sleep_for(300ms);
    }
    return Peak(file);
}

} // namespace

TEST_F(AudioTest, TheDiskDriverHearsVolumesAsSet)
{
    int full = Hear(folder.Path() + "/full.raw", [](auto device, auto& sound, auto&) {
        OpenSoundEffect(device, "./Wavs/long.wav", 1.0f, sound);
        PlaySound(sound, false);
    });
    if (full < 0)
        GTEST_SKIP() << "SDL has no disk driver here";
    int half = Hear(folder.Path() + "/half.raw", [](auto device, auto& sound, auto&) {
        OpenSoundEffect(device, "./Wavs/long.wav", 0.5f, sound);
        PlaySound(sound, false);
    });
    int silentMusic = Hear(folder.Path() + "/music0.raw", [](auto device, auto& music, auto& sound) {
        OpenMusic(device, "./Music/menu.xm", music, 0.0f);
        OpenSoundEffect(device, "./Wavs/long.wav", 1.0f, sound); // opened, never played
    });
    int music = Hear(folder.Path() + "/music.raw", [](auto device, auto& music, auto&) {
        OpenMusic(device, "./Music/menu.xm", music, 1.0f);
    });
    // The files hold a sine at half of full scale.
    EXPECT_NEAR(full, 16384, 1500);
    EXPECT_NEAR(half, full / 2, 1000);
    EXPECT_EQ(silentMusic, 0);
    EXPECT_NEAR(music, 16384, 1500);
}

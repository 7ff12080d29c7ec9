// SPDX-License-Identifier: GPL-3.0-or-later
#include "MixerCapture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audiotest {

// Runs SDL_mixer without a sound card and hands back what it mixed as interleaved stereo samples,
// which Measure turns into peak, clipped count and RMS level in dB relative to full scale.
// PlayChunk and PlayMusic empty the buffer, start playback and poll; meanwhile SDL's audio thread
// calls PostMix, which appends to heard under the lock. Take stops recording and empties the
// buffer. The constructor sets up SDL and the mixer for the whole process and the destructor shuts
// them down.
Levels Measure(const std::vector<int16_t>& samples, size_t firstFrame, size_t frameCount)
{
    Levels levels;
    const size_t begin = std::min(samples.size(), firstFrame * 2);
    // SIZE_MAX means up to the end and is handled apart, since doubling it would wrap around.
    const size_t end = frameCount == SIZE_MAX ? samples.size()
                                              : std::min(samples.size(), begin + frameCount * 2);
    if (end <= begin)
        return levels;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        const double v = samples[i] / 32768.0;
        sum += v * v;
        levels.peak = std::max(levels.peak, std::fabs(v));
        if (samples[i] >= 32767 || samples[i] <= -32768)
            ++levels.clipped;
    }
    const double rms = std::sqrt(sum / static_cast<double>(end - begin));
    // Silence has no finite logarithm, so it reads as -200 dB; an RMS of 0.1 reads as -20 dB.
    levels.rmsDb = rms > 0 ? 20.0 * std::log10(rms) : -200.0;
    return levels;
}

MixerCapture::MixerCapture()
{
    // SDL's disk driver, writing nowhere and waiting for nothing: the mixer
    // runs as fast as it can and no sound card is needed.
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        return;
    Mix_Init(MIX_INIT_MOD);
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0)
        return;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    open = rate == kRate && format == AUDIO_S16SYS && channels == 2;
    Mix_SetPostMix(&MixerCapture::PostMix, this);
}

MixerCapture::~MixerCapture()
{
    // Unhooked first, so that the audio thread no longer calls into this object while it is torn
    // down.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

void MixerCapture::PostMix(void* self, Uint8* stream, int length)
{
    auto* capture = static_cast<MixerCapture*>(self);
    if (!capture->recording)
        return;
    std::lock_guard<std::mutex> guard(capture->lock);
    const size_t count = static_cast<size_t>(length) / 2;
    const size_t at = capture->heard.size();
    capture->heard.resize(at + count);
    std::memcpy(capture->heard.data() + at, stream, count * 2);
}

std::vector<int16_t> MixerCapture::Take()
{
    recording = false;
    std::lock_guard<std::mutex> guard(lock);
    std::vector<int16_t> out;
    out.swap(heard);
    return out;
}

std::vector<int16_t> MixerCapture::PlayChunk(Mix_Chunk* chunk)
{
    Take();
    // Recording starts before the sound does, so its first samples are not lost; silence may come
    // before them.
    recording = true;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0)
        return Take();
    // A minute of mixing at the most, however the driver paces itself.
    for (int waited = 0; Mix_Playing(channel) && waited < 60000; ++waited)
        SDL_Delay(1);
    return Take();
}

std::vector<int16_t> MixerCapture::PlayMusic(Mix_Music* music, double seconds, double from)
{
    Take();
    if (Mix_PlayMusic(music, -1) != 0)
        return {};
    if (from >= 0)
        Mix_SetMusicPosition(from);
    // Recording starts after the seek, so blocks mixed from the song's start before it are left
    // out.
    recording = true;
    const size_t wanted = static_cast<size_t>(seconds * kRate) * 2;
    for (int waited = 0; waited < 60000; ++waited) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (heard.size() >= wanted)
                break;
        }
        SDL_Delay(1);
    }
    Mix_HaltMusic();
    std::vector<int16_t> out = Take();
    // The mixer delivers whole blocks, so the capture can overshoot the wanted length.
    if (out.size() > wanted)
        out.resize(wanted);
    return out;
}

}  // namespace audiotest

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "Files.h"

// ---------------------------------------------------------------------------
// The record for tests.

namespace {

// Plays music and sound effects through SDL_mixer and, while a log runs, records what was asked of
// them. OpenDevice sets the mixer up; OpenMusic and OpenSoundEffect load a file and wrap it in a
// stream that holds a reference to the device, so the mixer closes only after the last stream has
// gone. The streams share the device's Impl, which hands each effect its own channel and remembers
// which stream owns the mixer's single music.
bool logging = false;
// Numbers music and effects in one sequence. Restarting the log doesn't reset it, so a number is
// never reused.
int streamsOpened = 0;

// The record is never destroyed: streams held by other files' globals are
// released during the exit processing, in an order that depends on how the
// program was linked, and each release is recorded.
std::vector<AudioEvent>& RecordedEvents()
{
    static auto* events = new std::vector<AudioEvent>;
    return *events;
}

void Record(const AudioEvent& event)
{
    if (logging)
        RecordedEvents().push_back(event);
}

int ToMixerVolume(float volume)
{
    // Written as a negation so that NaN also ends up silent.
    if (!(volume > 0.0f))
        return 0;
    if (volume >= 1.0f)
        return MIX_MAX_VOLUME;
    // The added half rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 + 0.5,
    // hence 90.
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

void AudioLog::Start()
{
    RecordedEvents().clear();
    logging = true;
}

void AudioLog::Stop()
{
    logging = false;
    RecordedEvents().clear();
}

std::vector<AudioEvent> AudioLog::Events() { return RecordedEvents(); }

std::vector<AudioEvent> AudioLog::Take()
{
    std::vector<AudioEvent> taken;
    taken.swap(RecordedEvents());
    return taken;
}

void AudioLog::Clear() { RecordedEvents().clear(); }

int AudioLog::Count(AudioOp op, const std::string& file)
{
    const std::vector<AudioEvent>& events = RecordedEvents();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const AudioEvent& e) {
        return e.op == op && e.file == file;
    }));
}

bool AudioLog::Opened(const std::string& file, bool evenMissing)
{
    const std::vector<AudioEvent>& events = RecordedEvents();
    return std::any_of(events.begin(), events.end(), [&](const AudioEvent& e) {
        return e.op == AudioOp::Open && e.file == file && (e.opened || evenMissing);
    });
}

std::vector<std::string> AudioLog::MusicOpened()
{
    std::vector<std::string> files;
    for (const AudioEvent& e : RecordedEvents())
        if (e.op == AudioOp::Open && e.music)
            files.push_back(e.file);
    return files;
}

// ---------------------------------------------------------------------------
// The device.

struct AudioDevice::Impl {
    std::vector<bool> channelInUse;    // mixer channels held by effect streams
    const void* musicOwner = nullptr;  // the music stream SDL_mixer plays or holds paused

    // Reuses the lowest free channel before growing the mixer. With 0 and 2 held it returns 1;
    // with 0, 1 and 2 held it allocates a fourth and returns 3.
    int TakeChannel()
    {
        for (std::size_t i = 0; i < channelInUse.size(); ++i)
            if (!channelInUse[i]) {
                channelInUse[i] = true;
                return static_cast<int>(i);
            }
        channelInUse.push_back(true);
        Mix_AllocateChannels(static_cast<int>(channelInUse.size()));
        return static_cast<int>(channelInUse.size()) - 1;
    }

    // The channel must be silent before it is marked free, because the next stream may take it at
    // once. The list never shrinks, so the numbers held by other streams stay valid.
    void GiveChannel(int channel)
    {
        Mix_HaltChannel(channel);
        channelInUse[channel] = false;
    }
};

namespace {
// A plain pointer that holds no reference; a counted one would keep the device alive for ever.
AudioDevice* openDevice = nullptr; // the device of this process while it lives
}

// Each stream keeps its device reference until its own destructor body has run, so its chunk or
// tune is freed before the mixer closes here. Clearing openDevice lets a later OpenDevice start
// afresh.
AudioDevice::~AudioDevice()
{
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete impl;
    openDevice = nullptr;
}

RefPtr<AudioDevice> OpenDevice()
{
    if (openDevice)
        return RefPtr<AudioDevice>(openDevice);
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into quit
    // events that nobody reads, so the game could not be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    // Tracker modules need the MOD decoder; WAV is built in. A missing
    // decoder only leaves those files silent.
    Mix_Init(MIX_INIT_MOD);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Drops the mixer's default channels so that its count starts level with the empty
    // channelInUse.
    Mix_AllocateChannels(0);
    openDevice = new AudioDevice(new AudioDevice::Impl);
    return RefPtr<AudioDevice>(openDevice);
}

// ---------------------------------------------------------------------------
// The streams.

namespace {

class StreamBase : public OutputStream {
public:
    StreamBase(RefPtr<AudioDevice> device, std::string file, bool music)
        : device(std::move(device)), file(std::move(file)), music(music), id(++streamsOpened)
    {
    }

    int identity() const override { return id; }

    void setRepeat(bool value) override
    {
        Note(AudioOp::Repeat, value);
        repeat = value;
    }
    bool getRepeat() const override { return repeat; }
    float getVolume() const override { return volume; }
    const std::string& fileName() const override { return file; }

protected:
    void Note(AudioOp op, bool flag = false, float newVolume = 0.0f) const
    {
        // Only a started log keeps events: the game's own sounds then cost
        // no copy of their file name.
        if (!logging)
            return;
        AudioEvent event;
        event.op = op;
        event.file = file;
        event.music = music;
        event.opened = true;
        event.flag = flag;
        event.volume = newVolume;
        event.stream = id;
        Record(event);
    }

    RefPtr<AudioDevice> device;
    std::string file;
    bool music;
    int id;
    bool repeat = false;
    float volume = 1.0f;
    bool paused = false; // stopped by stop() in the middle: play goes on from there
};

// A sound effect: one chunk decoded in memory, on its own mixer channel.
class EffectStream final : public StreamBase {
public:
    // The parameter has been moved into the base by the time the channel is taken, so the member
    // must be read through this->device.
    EffectStream(RefPtr<AudioDevice> device, std::string file, Mix_Chunk* chunk)
        : StreamBase(std::move(device), std::move(file), false), chunk(chunk),
          channel(this->device->impl->TakeChannel())
    {
    }

    ~EffectStream() override
    {
        Note(AudioOp::Release);
        device->impl->GiveChannel(channel);
        Mix_FreeChunk(chunk);
    }

    void play() override
    {
        bool already = isPlaying();
        Note(AudioOp::Play, already);
        if (already)
            return;
        // A held sound is still loaded on its channel, so it is resumed; starting it again would
        // lose its position.
        if (paused) {
            paused = false;
            Mix_Resume(channel);
            return;
        }
        Mix_Volume(channel, ToMixerVolume(volume));
        // For a channel the count means extra repeats: 0 plays once, -1 loops without end.
        Mix_PlayChannel(channel, chunk, repeat ? -1 : 0);
    }

    void stop() override
    {
        Note(AudioOp::Stop);
        // A finished sound is not marked as paused, so its next play starts it over instead of
        // resuming nothing.
        if (isPlaying()) {
            Mix_Pause(channel);
            paused = true;
        }
    }

    void reset() override
    {
        Note(AudioOp::Reset);
        // Must be read before the halt, after which the channel no longer counts as playing. A
        // paused sound stays silent, but its next play begins at the start.
        bool wasPlaying = isPlaying();
        Mix_HaltChannel(channel);
        paused = false;
        if (wasPlaying) {
            Mix_Volume(channel, ToMixerVolume(volume));
            Mix_PlayChannel(channel, chunk, repeat ? -1 : 0);
        }
    }

    void setVolume(float value) override
    {
        Note(AudioOp::Volume, false, value);
        volume = value;
        Mix_Volume(channel, ToMixerVolume(volume));
    }

    // Mix_Playing also reports a paused channel as playing, hence the separate flag.
    bool isPlaying() const override { return !paused && Mix_Playing(channel) != 0; }

private:
    Mix_Chunk* chunk;
    int channel;
};

// The music: SDL_mixer streams one music at a time; this stream owns it while
// it plays or is held paused.
class MusicStream final : public StreamBase {
public:
    MusicStream(RefPtr<AudioDevice> device, std::string file, Mix_Music* tune)
        : StreamBase(std::move(device), std::move(file), true), tune(tune)
    {
    }

    ~MusicStream() override
    {
        Note(AudioOp::Release);
        // Halting is global to the mixer's music, so a stream that isn't the owner must not do it:
        // it would cut off another tune.
        if (Owner())
            Release();
        Mix_FreeMusic(tune);
    }

    void play() override
    {
        bool already = isPlaying();
        Note(AudioOp::Play, already);
        if (already)
            return;
        // Resuming needs ownership as well as the flag. If A is stopped and B then plays, B owns
        // the music, and playing A again starts it from the beginning.
        if (Owner() && paused) {
            paused = false;
            Mix_VolumeMusic(ToMixerVolume(volume));
            Mix_ResumeMusic();
            return;
        }
        paused = false;
        Start();
    }

    void stop() override
    {
        Note(AudioOp::Stop);
        if (isPlaying()) {
            Mix_PauseMusic();
            paused = true;
        }
    }

    void reset() override
    {
        Note(AudioOp::Reset);
        if (!Owner())
            return;
        bool wasPlaying = isPlaying();
        Release();
        paused = false;
        if (wasPlaying)
            Start();
    }

    void setVolume(float value) override
    {
        Note(AudioOp::Volume, false, value);
        volume = value;
        // The music volume belongs to the mixer, not to the tune. Another stream only stores its
        // value, and Start applies it later.
        if (Owner())
            Mix_VolumeMusic(ToMixerVolume(volume));
    }

    // Mix_PlayingMusic only tells that some music is active, so ownership is checked first.
    bool isPlaying() const override { return Owner() && !paused && Mix_PlayingMusic() != 0; }

private:
    bool Owner() const { return device->impl->musicOwner == this; }

    void Start()
    {
        Mix_VolumeMusic(ToMixerVolume(volume));
        // For music the count is the number of plays, so once is 1 here, not 0 as for a channel.
        // Ownership passes only when the mixer accepts the tune.
        if (Mix_PlayMusic(tune, repeat ? -1 : 1) == 0)
            device->impl->musicOwner = this;
    }

    void Release()
    {
        Mix_HaltMusic();
        device->impl->musicOwner = nullptr;
    }

    Mix_Music* tune;
};

void RecordOpen(const std::string& file, bool music, bool opened)
{
    AudioEvent event;
    event.op = AudioOp::Open;
    event.file = file;
    event.music = music;
    event.opened = opened;
    // streamsOpened is the new stream's number only until another is made, so this must run
    // straight after the stream is constructed.
    event.stream = opened ? streamsOpened : 0;
    Record(event);
}

} // namespace

void OpenMusic(RefPtr<AudioDevice> device, const std::string& fileName, RefPtr<OutputStream>& music,
               float volume)
{
    // Letting the old stream go comes first, even without a device. If this was its last
    // reference, its destructor halts the music before the new file is loaded.
    music = nullptr;
    if (!device)
        return;
    // The format is found from the file's content, not its name.
    Mix_Music* tune = nullptr;
    // The 1 hands the file over to the mixer, which closes it whether or not loading succeeds.
    if (SDL_RWops* file = SDL_RWFromFile(ResolvePath(fileName).c_str(), "rb"))
        tune = Mix_LoadMUS_RW(file, 1);
    if (tune)
        music = RefPtr<OutputStream>(new MusicStream(device, fileName, tune));
    // Recorded before the settings below, so the log reads Open, Repeat, Volume, Play, without the
    // Play at volume 0.
    RecordOpen(fileName, true, tune != nullptr);
    if (!music)
        return;
    // Repeat has to be set before play, because the loop count is read only when the tune starts.
    music->setRepeat(true);
    music->setVolume(volume);
    if (volume != 0.0f)
        music->play();
}

void OpenSoundEffect(RefPtr<AudioDevice> device, const std::string& fileName, float volume,
                     RefPtr<OutputStream>& sound)
{
    sound = nullptr;
    if (!device)
        return;
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(ResolvePath(fileName).c_str(), "rb"))
        chunk = Mix_LoadWAV_RW(file, 1);
    if (chunk)
        sound = RefPtr<OutputStream>(new EffectStream(device, fileName, chunk));
    RecordOpen(fileName, false, chunk != nullptr);
    if (sound)
        sound->setVolume(volume);
}

void PlaySound(RefPtr<OutputStream> sound, bool rewind)
{
    if (!sound)
        return;
    // If the sound is playing, reset already restarts it and the play below changes nothing; if it
    // is stopped, reset drops the held position and play starts it.
    if (rewind)
        sound->reset();
    sound->play();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Sound and music over SDL2_mixer.
//
// The game holds every audio object through a counted reference, RefPtr: the
// object lives while a reference does. There is one device for the process;
// output streams are made from it and keep it alive. A music stream is
// streamed from its file (one SDL_mixer music); a sound effect is decoded into
// memory when it is opened (one SDL_mixer chunk) and plays on a mixer channel
// of its own, so playing it again while it plays goes on without a restart,
// and a sound that has finished plays again from its start.
//
// Everything fails quietly: no device, a missing or unreadable file give an
// empty reference, and every operation on an empty reference does nothing.
//
// Test seam (AudioLog below): while a log is running, every open, play, stop,
// rewind, repeat, volume change and release is recorded with the file name as
// the game gave it, so a test can assert which sounds a screen opened and
// played. Run tests with SDL_AUDIODRIVER=dummy (the mixer runs without a sound
// card) or SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE=out.raw (the mix is
// written to a file that sox can measure).
#pragma once
#include <string>
#include <utility>
#include <vector>

// An object counted by the references held on it; deleted by its last one.
class RefCounted {
public:
    void ref() { ++count; }
    void unref()
    {
        if (--count == 0)
            delete this;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    int count = 0;
};

// A counted reference: taking an object adds a reference, letting it go drops
// one; copying a reference adds one.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : ptr(object)
    {
        if (ptr)
            ptr->ref();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.ptr) {}
    RefPtr(RefPtr&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr()
    {
        if (ptr)
            ptr->unref();
    }
    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(ptr, other.ptr);
        return *this;
    }

    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }

private:
    T* ptr = nullptr;
};

// The sound output. Opened once; the streams made from it keep it alive.
class AudioDevice : public RefCounted {
public:
    // A device of this process has at most one SDL_mixer music and any number
    // of effect channels; the details stay inside the audio layer.
    struct Impl;
    Impl* impl;

private:
    friend RefPtr<AudioDevice> OpenDevice();
    explicit AudioDevice(Impl* impl) : impl(impl) {}
    ~AudioDevice() override;
};

// A playable sound or music.
class OutputStream : public RefCounted {
public:
    // Starts playing; a stream that plays goes on unchanged; a stopped stream
    // goes on from where it stopped; a finished one starts from its start.
    virtual void play() = 0;
    // Stops playing and keeps the position.
    virtual void stop() = 0;
    // Back to the start; a playing stream goes on playing from there.
    virtual void reset() = 0;
    // Repeat for ever from the next play on.
    virtual void setRepeat(bool repeat) = 0;
    virtual bool getRepeat() const = 0;
    // 0.0 silent to 1.0 full; above 1.0 counts as 1.0.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() const = 0;
    virtual bool isPlaying() const = 0;
    // The file name as it was given when the stream was opened.
    virtual const std::string& fileName() const = 0;
    // Which stream this is: 1, 2, ... in the order of opening, never given
    // again (the audio record's `stream`). Unlike the stream's address, it
    // tells a stream opened afresh from one whose memory it took over.
    virtual int identity() const = 0;
};

// Opens the default sound output (SDL's choice, or SDL_AUDIODRIVER); empty
// when there is none. While the device lives, opening again gives the same one.
RefPtr<AudioDevice> OpenDevice();

// Releases music (the old music stops at once), then, with a device, streams
// fileName into music: repeating for ever, at volume, and playing unless the
// volume is 0. music stays empty when the file is missing or unreadable.
void OpenMusic(RefPtr<AudioDevice> device, const std::string& fileName, RefPtr<OutputStream>& music,
               float volume);

// Releases sound, then, with a device, decodes fileName into memory as a
// stopped, non-repeating stream at volume. sound stays empty when the file is
// missing or unreadable.
void OpenSoundEffect(RefPtr<AudioDevice> device, const std::string& fileName, float volume,
                     RefPtr<OutputStream>& sound);

// Plays sound, after rewinding it to its start when rewind is true; nothing
// for an empty reference.
void PlaySound(RefPtr<OutputStream> sound, bool rewind);

// ---------------------------------------------------------------------------
// Test seam: a record of what the audio layer was asked to do.
//
//   AudioLog::Start();                      // clears and starts recording
//   ... build screens, press keys, SwitchStage() ...
//   EXPECT_TRUE(AudioLog::Opened("./Music/menu.xm"));
//   EXPECT_EQ(AudioLog::Count(AudioOp::Play, "./Wavs/pop.wav"), 1);
//   auto events = AudioLog::Take();         // the events in order, cleared
//   AudioLog::Stop();
//
// File names are compared exactly as the game wrote them ("./Wavs/pop.wav").
// With no device nothing is opened, so nothing is recorded: OpenMusic and
// OpenSoundEffect stop before they open anything. An Open is recorded for a
// missing file too, with opened = false; what follows on that empty stream
// does nothing and is not recorded.
enum class AudioOp {
    Open,    // OpenMusic / OpenSoundEffect reached the file; `opened` says whether a stream came out
    Play,    // play(); `flag`: the stream was already playing, so nothing changed
    Stop,    // stop()
    Reset,   // reset(): rewind to the start
    Repeat,  // setRepeat(); `flag`: the new value
    Volume,  // setVolume(); `volume`: the new value
    Release, // the stream's last reference went (a music stops here)
};

struct AudioEvent {
    AudioOp op = AudioOp::Open;
    std::string file;    // the file name as the game gave it
    bool music = false;  // a music stream (OpenMusic) rather than a sound effect
    bool opened = false; // Open only
    bool flag = false;   // Play: already playing; Repeat: the new value
    float volume = 0.0f; // Volume only
    int stream = 0;      // which stream (1, 2, ... in order of opening), to tell two of one file apart
};

class AudioLog {
public:
    static void Start();                      // clears the record and starts recording
    static void Stop();                       // stops recording and clears
    static std::vector<AudioEvent> Events();  // the events so far, in order
    static std::vector<AudioEvent> Take();    // the events so far; the record is cleared
    static void Clear();
    // How many events of this kind concern this file.
    static int Count(AudioOp op, const std::string& file);
    // True when an Open of this file produced a stream (or, with
    // evenMissing, when it was tried at all).
    static bool Opened(const std::string& file, bool evenMissing = false);
    // The files opened as music, in order (missing ones included).
    static std::vector<std::string> MusicOpened();
};

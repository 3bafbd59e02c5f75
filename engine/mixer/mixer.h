#pragma once
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/mixer/clip_library.h"

namespace engine {

// Plays clips on a device. The null backend (headless, or no sound device) plays nothing
// but keeps the bookkeeping, so behaviour is the same with and without sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A clip of this name has new samples: drop any copy made from the old ones.
    virtual void clipRegistered(const Clip& /*clip*/) {}
    // False when the backend can play the clip from the name alone (it ignores samples, or
    // holds its own copy), so nothing need be synthesised for it.
    virtual bool needsSamples(const std::string& /*clip*/) const { return true; }
    // Returns a voice id (> 0), or 0 when nothing could be played.
    virtual int play(const Clip& clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setMasterVolume(float volume) = 0;
    // Everything holds while the app is in the background.
    virtual void setPaused(bool /*paused*/) {}
    // Simulated time passed: `seconds` of sound have been heard. A device plays on its own
    // clock and ignores it.
    virtual void advance(double /*seconds*/) {}
};

class NullAudioBackend : public AudioBackend {
public:
    bool needsSamples(const std::string&) const override { return false; }
    int play(const Clip&, float, bool) override { return ++next_; }
    void stop(int) override {}
    void setMasterVolume(float) override {}

private:
    int next_ = 0;
};

// Why a backend opened on a worker did not arrive; the listener logs it when it would.
struct AudioUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The global listener and the clip library.
class Audio {
public:
    Audio();
    // Replaces the backend (nullptr: the null backend). Loops of the old one end with it.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // A backend being opened elsewhere (a sound device, on a worker, since opening one can
    // take a tenth of a second): the current backend plays until it arrives, then the loops
    // playing go on on it and clips are made ahead on a worker. One that arrives empty, or
    // with an exception (the reason is logged), leaves the current backend in place. A
    // backend that arrives says nothing from its worker: the log is the main thread's.
    void setBackendWhenReady(std::future<std::unique_ptr<AudioBackend>> pending);
    bool backendPending() const { return pending_.valid(); }
    // Waits for a pending backend and adopts it: before whatever it was opened with shuts down.
    void settleBackend();
    // Once a frame, `seconds` of simulated time on: adopts a backend that has arrived,
    // starts loops whose clips have been made, and lets the backend hear the time.
    void advance(double seconds);

    // 0..1; anything else is clamped, and a value that is not a number is ignored.
    float listenerVolume() const { return volume_; }
    void setListenerVolume(float volume);
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    void registerClip(Clip clip);
    // A named recipe; see ClipLibrary::addRecipe. Nothing is made until it is needed.
    void registerRecipe(std::string name, ClipRecipe recipe);
    void registerRecipes(const std::vector<NamedClipRecipe>& recipes);
    // Made now if it has not been.
    std::shared_ptr<const Clip> clip(const std::string& name) const { return clips_.find(name); }
    const ClipLibrary& clips() const { return clips_; }
    ClipLibrary& clips() { return clips_; }

    // Starts a clip; returns a voice id (> 0), or 0 when nothing plays (unknown clip, no
    // free voice). A looping voice plays until stop(); a one-shot plays to its end. While
    // clips are made on a worker, a loop whose clip is not ready yet starts when it is (a
    // frame must not wait for a minute of music); a one-shot's clip is short and is made
    // at once.
    int play(const std::string& clipName, float volume = 1.0f, bool loop = false);
    void stop(int voice);
    bool isLooping(int voice) const { return loops_.count(voice) != 0; }

    // One music loop at a time. Asking for the loop already playing lets it go on, so a
    // menu reopened mid-tune does not restart it.
    void playMusic(const std::string& clipName, float volume = 1.0f);
    void stopMusic();
    const std::string& music() const { return musicName_; }

    // How often a clip was started: lets tests check "the click plays once".
    int playCount(const std::string& clipName) const;

private:
    struct Loop {
        std::string clip;
        float volume = 1.0f;
        int backendVoice = 0;  // 0: not started on the backend yet
    };
    int startOnBackend(const std::string& clipName, float volume, bool loop);
    void adopt(std::unique_ptr<AudioBackend> backend);
    void startWaitingLoops();

    std::unique_ptr<AudioBackend> backend_;
    std::future<std::unique_ptr<AudioBackend>> pending_;
    float volume_ = 1.0f;
    bool paused_ = false;
    ClipLibrary clips_;
    std::map<std::string, int> playCounts_;
    // Our voice ids stay unique across backends, so a stale id can never stop another
    // sound; only loops are kept, since one-shots cannot be stopped.
    std::map<int, Loop> loops_;
    int waitingLoops_ = 0;
    int nextVoice_ = 0;
    int musicVoice_ = 0;
    std::string musicName_;
};

}  // namespace engine

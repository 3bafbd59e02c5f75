#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/mixer/clip_library.h"

namespace engine {

// Plays clips on a device. The null backend (headless, or no sound device) plays nothing
// but keeps the bookkeeping, so behaviour is the same with and without sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void clipRegistered(const Clip& /*clip*/) {}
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
    int play(const Clip&, float, bool) override { return ++next_; }
    void stop(int) override {}
    void setMasterVolume(float) override {}

private:
    int next_ = 0;
};

// The global listener and the clip library.
class Audio {
public:
    Audio();
    // Replaces the backend (nullptr: the null backend). Loops of the old one end with it.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // 0..1; anything else is clamped, and a value that is not a number is ignored.
    float listenerVolume() const { return volume_; }
    void setListenerVolume(float volume);
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    void registerClip(Clip clip);
    // A named recipe; see ClipLibrary::addRecipe.
    void registerRecipe(std::string name, ClipRecipe recipe);
    void registerRecipes(const std::vector<NamedClipRecipe>& recipes);
    const Clip* clip(const std::string& name) const { return clips_.find(name); }
    const ClipLibrary& clips() const { return clips_; }

    // Starts a clip; returns a voice id (> 0), or 0 when nothing plays (unknown clip, no
    // free voice). A looping voice plays until stop(); a one-shot plays to its end.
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
    std::unique_ptr<AudioBackend> backend_;
    float volume_ = 1.0f;
    bool paused_ = false;
    ClipLibrary clips_;
    std::map<std::string, int> playCounts_;
    // Our voice ids stay unique across backends, so a stale id can never stop another
    // sound; only loops are kept, since one-shots cannot be stopped.
    std::map<int, int> loops_;  // voice -> backend voice
    int nextVoice_ = 0;
    int musicVoice_ = 0;
    std::string musicName_;
};

}  // namespace engine

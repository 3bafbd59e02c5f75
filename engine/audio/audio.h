#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// A sound in memory: mono float samples.
struct Clip {
    std::string name;
    std::vector<float> samples;
    int sampleRate = 44100;
};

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
    void setBackend(std::unique_ptr<AudioBackend> backend);

    float listenerVolume() const { return volume_; }
    void setListenerVolume(float volume);

    void registerClip(Clip clip);
    const Clip* clip(const std::string& name) const;

    int play(const std::string& clipName, float volume = 1.0f, bool loop = false);
    void stop(int voice);

    // How often a clip was started: lets tests check "the click plays once".
    int playCount(const std::string& clipName) const;

private:
    std::unique_ptr<AudioBackend> backend_;
    float volume_ = 1.0f;
    std::map<std::string, Clip> clips_;
    std::map<std::string, int> playCounts_;
};

// Plays clips from a scene object: one-shots, or one looping clip while active.
class AudioSource : public Component {
public:
    std::string clip;        // the clip play() starts
    bool loop = false;
    bool playOnEnable = false;
    float volume = 1.0f;

    void play();
    void stop();
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    bool isPlaying() const { return voice_ != 0; }

    void enabled() override;
    void disabled() override;
    void describe(Describer& d) override { d.field("clip", clip).field("playing", isPlaying()); }

private:
    int voice_ = 0;
};

}  // namespace engine

#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/mixer/mixer.h"

namespace engine {

// Plays clips from a scene object: one-shots, or one looping clip while active.
class AudioSource : public Component {
public:
    std::string clip;  // the clip play() starts
    bool loop = false;
    bool playOnEnable = false;
    float volume = 1.0f;

    void play();
    void stop();
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    bool isPlaying() const;

    void enabled() override;
    void disabled() override;
    void describe(Describer& d) override { d.field(ENGINE_NAMED(clip)).field("playing", isPlaying()); }

private:
    int voice_ = 0;
};

}  // namespace engine

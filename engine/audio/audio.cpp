/*
 * Plays a component's clip through the engine's shared mixer, keeping a handle only for a loop, so
 * stop() and isPlaying() act on loops alone.
 */
#include "engine/audio/audio.h"

#include "engine/core/engine.h"

namespace engine {

void AudioSource::play() {
    stop();
    // The stop() above ends an earlier loop before its handle is overwritten.
    voice_ = engine().audio().play(clip, volume, loop);
    if (!loop) voice_ = 0;  // a one-shot is not tracked: it ends by itself
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && engine().audio().isLooping(voice_);
}

void AudioSource::stop() {
    if (voice_) engine().audio().stop(voice_);
    voice_ = 0;
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    engine().audio().play(clipName, volume * volumeScale, false);
}

void AudioSource::enabled() {
    if (playOnEnable) play();
}

void AudioSource::disabled() {
    stop();
}

}  // namespace engine

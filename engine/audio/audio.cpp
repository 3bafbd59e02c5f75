#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    backend_->setMasterVolume(volume_);
    for (auto& [name, c] : clips_) backend_->clipRegistered(c);
}

void Audio::setListenerVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterVolume(volume_);
}

void Audio::registerClip(Clip clip) {
    std::string name = clip.name;
    auto& stored = clips_[name] = std::move(clip);
    backend_->clipRegistered(stored);
}

const Clip* Audio::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

int Audio::play(const std::string& clipName, float volume, bool loop) {
    const Clip* c = clip(clipName);
    if (!c) {
        log().warning("no audio clip '" + clipName + "'");
        return 0;
    }
    ++playCounts_[clipName];
    return backend_->play(*c, std::clamp(volume, 0.0f, 1.0f), loop);
}

void Audio::stop(int voice) {
    if (voice) backend_->stop(voice);
}

int Audio::playCount(const std::string& clipName) const {
    auto it = playCounts_.find(clipName);
    return it == playCounts_.end() ? 0 : it->second;
}

void AudioSource::play() {
    stop();
    voice_ = engine().audio().play(clip, volume, loop);
    if (!loop) voice_ = 0;  // a one-shot is not tracked: it ends by itself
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

void AudioSource::disabled() { stop(); }

}  // namespace engine

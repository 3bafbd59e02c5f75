#include "engine/mixer/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace engine {

Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    loops_.clear();
    musicVoice_ = 0;
    musicName_.clear();
    backend_->setMasterVolume(volume_);
    backend_->setPaused(paused_);
    for (auto& [name, c] : clips_.clips()) backend_->clipRegistered(c);
}

void Audio::setListenerVolume(float volume) {
    // A NaN (from a damaged setting, say) would silence or deafen; keep what we had.
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterVolume(volume_);
}

void Audio::setPaused(bool paused) {
    paused_ = paused;
    backend_->setPaused(paused);
}

void Audio::registerClip(Clip clip) {
    backend_->clipRegistered(clips_.add(std::move(clip)));
}

void Audio::registerRecipe(std::string name, ClipRecipe recipe) {
    backend_->clipRegistered(clips_.addRecipe(std::move(name), std::move(recipe)));
}

void Audio::registerRecipes(const std::vector<NamedClipRecipe>& recipes) {
    for (const auto& r : recipes) registerRecipe(r.name, r.make);
}

int Audio::play(const std::string& clipName, float volume, bool loop) {
    const Clip* c = clip(clipName);
    if (!c) {
        log().warning("no audio clip '" + clipName + "'");
        return 0;
    }
    ++playCounts_[clipName];
    const int backendVoice =
        backend_->play(*c, std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f), loop);
    if (backendVoice <= 0) return 0;
    const int voice = ++nextVoice_;
    if (loop) loops_[voice] = backendVoice;
    return voice;
}

void Audio::stop(int voice) {
    auto it = loops_.find(voice);
    if (it == loops_.end()) return;
    backend_->stop(it->second);
    loops_.erase(it);
    if (voice == musicVoice_) {
        musicVoice_ = 0;
        musicName_.clear();
    }
}

void Audio::playMusic(const std::string& clipName, float volume) {
    if (musicVoice_ && clipName == musicName_) return;
    stopMusic();
    musicVoice_ = play(clipName, volume, true);
    if (musicVoice_) musicName_ = clipName;
}

void Audio::stopMusic() {
    if (musicVoice_) stop(musicVoice_);
    musicVoice_ = 0;
    musicName_.clear();
}

int Audio::playCount(const std::string& clipName) const {
    auto it = playCounts_.find(clipName);
    return it == playCounts_.end() ? 0 : it->second;
}

}  // namespace engine

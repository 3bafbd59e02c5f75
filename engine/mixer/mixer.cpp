/*
 * Gives callers voice ids of its own and keeps the backend's ids beside them in the loop table, so
 * the device underneath can change while loops carry on. A sound goes from its name through the
 * clip library, which is asked for samples when the backend needs them, to the backend. A loop
 * whose clip the worker has not made yet sits in the table with backend voice 0 and is counted in
 * waitingLoops_. advance() has to run each frame: it adopts a backend that has finished opening
 * and tries the waiting loops again.
 */
#include "engine/mixer/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/base/log.h"

namespace engine {

Audio::Audio() : backend_(std::make_unique<NullAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // Backend voice ids mean nothing to another backend, so the loops go with the old one.
    // nextVoice_ is not reset: an id handed out earlier must not come to name a new sound.
    loops_.clear();
    waitingLoops_ = 0;
    musicVoice_ = 0;
    musicName_.clear();
    backend_->setMasterVolume(volume_);
    backend_->setPaused(paused_);
}

void Audio::setBackendWhenReady(std::future<std::unique_ptr<AudioBackend>> pending) {
    pending_ = std::move(pending);
}

void Audio::adopt(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_ = std::move(backend);
    backend_->setMasterVolume(volume_);
    backend_->setPaused(paused_);
    // Our voice ids stay; what was playing starts again on the new backend.
    for (auto& [voice, loop] : loops_) loop.backendVoice = 0;
    waitingLoops_ = static_cast<int>(loops_.size());
    // The worker is set going before the loops are retried, so startWaitingLoops() sees clips
    // still to be made and does not synthesise long music on this thread.
    clips_.makeInBackground();
    startWaitingLoops();
}

void Audio::settleBackend() {
    if (!pending_.valid()) return;
    pending_.wait();
    // With the future ready, a step of zero seconds does the adopting and the error handling in
    // one place without moving simulated time on.
    advance(0.0);
}

void Audio::advance(double seconds) {
    // A wait of zero seconds only polls, so a frame is not held up. get() leaves the future
    // invalid even when it throws, so a result or a failure is handled once.
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        try {
            adopt(pending_.get());
        } catch (const AudioUnavailable& e) {
            log().info(std::string("no sound: ") + e.what());
        } catch (const std::exception& e) {
            log().warning(std::string("no sound: ") + e.what());
        }
    }
    if (waitingLoops_ > 0) startWaitingLoops();
    backend_->advance(seconds);
}

void Audio::startWaitingLoops() {
    // Counted afresh on each pass: the count comes out as the number of loops still without a
    // backend voice, and at 0 advance() skips the walk.
    waitingLoops_ = 0;
    const bool background = clips_.working();
    for (auto& [voice, loop] : loops_) {
        if (loop.backendVoice > 0) continue;
        std::shared_ptr<const Clip> c;
        if (!backend_->needsSamples(loop.clip)) {
            // The backend has said the name is enough, so the clip carries no samples and a rate
            // of 0.
            loop.backendVoice = backend_->play(Clip{loop.clip, {}, 0}, loop.volume, true);
        } else if ((c = background ? clips_.ready(loop.clip) : clips_.find(loop.clip))) {
            loop.backendVoice = backend_->play(*c, loop.volume, true);
            if (loop.backendVoice > 0 && !backend_->needsSamples(loop.clip)) clips_.release(loop.clip);
        }
        // Not made yet, or no free voice: tried again next frame.
        if (loop.backendVoice <= 0) ++waitingLoops_;
    }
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
    backend_->clipRegistered(*clips_.add(std::move(clip)));
}

void Audio::registerRecipe(std::string name, ClipRecipe recipe) {
    const bool replacing = clips_.has(name);
    clips_.addRecipe(name, std::move(recipe));
    // Only a backend that may hold a copy of the old samples needs to hear of the new ones.
    if (replacing && backend_->needsSamples(name))
        if (auto c = clips_.find(name)) backend_->clipRegistered(*c);
}

void Audio::registerRecipes(const std::vector<NamedClipRecipe>& recipes) {
    for (const auto& r : recipes) registerRecipe(r.name, r.make);
}

int Audio::startOnBackend(const std::string& clipName, float volume, bool loop) {
    // needsSamples() is asked before the play and again after it, because playing may have made
    // the backend convert and keep a copy. The second answer decides whether our samples can go.
    if (!backend_->needsSamples(clipName)) return backend_->play(Clip{clipName, {}, 0}, volume, loop);
    const auto c = clips_.find(clipName);
    if (!c) return 0;
    const int voice = backend_->play(*c, volume, loop);
    // The device converted the samples into its own format: ours would only take memory.
    if (voice > 0 && !backend_->needsSamples(clipName)) clips_.release(clipName);
    return voice;
}

int Audio::play(const std::string& clipName, float volume, bool loop) {
    if (!clips_.has(clipName)) {
        log().warning("no audio clip '" + clipName + "'");
        return 0;
    }
    // Counted before the start is tried, so a known clip that finds no free voice still counts,
    // while an unknown name does not.
    ++playCounts_[clipName];
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // A loop the worker has not reached gets its voice id at once and starts from
    // startWaitingLoops() later. One-shots skip this branch and may be synthesised on this thread
    // inside startOnBackend().
    if (loop && backend_->needsSamples(clipName) && clips_.working() && !clips_.ready(clipName)) {
        clips_.want(clipName);
        const int voice = ++nextVoice_;
        loops_[voice] = Loop{clipName, volume, 0};
        ++waitingLoops_;
        return voice;
    }
    const int backendVoice = startOnBackend(clipName, volume, loop);
    if (backendVoice <= 0) return 0;
    const int voice = ++nextVoice_;
    if (loop) loops_[voice] = Loop{clipName, volume, backendVoice};
    return voice;
}

void Audio::stop(int voice) {
    auto it = loops_.find(voice);
    // One-shots are not in the table, so their ids end here, as do 0 and ids already stopped.
    if (it == loops_.end()) return;
    if (it->second.backendVoice > 0)
        backend_->stop(it->second.backendVoice);
    else
        waitingLoops_ = std::max(0, waitingLoops_ - 1);
    loops_.erase(it);
    // Stopping the music by its voice id must also forget its name, or playMusic() would take the
    // same tune for still playing and not start it.
    if (voice == musicVoice_) {
        musicVoice_ = 0;
        musicName_.clear();
    }
}

void Audio::playMusic(const std::string& clipName, float volume) {
    if (musicVoice_ && clipName == musicName_) return;
    stopMusic();
    musicVoice_ = play(clipName, volume, true);
    // The name is kept only if the loop got a voice. After a failed start it stays empty, so the
    // next request for the same tune tries again.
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

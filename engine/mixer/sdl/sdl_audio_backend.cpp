/*
 * Plays clips through SDL_mixer, converting each one once to the device's own format and keeping
 * the result by name. open() starts the audio subsystem and the mixer, and the destructor undoes
 * both. A clip is converted when it is registered or, failing that, when it is first played; from
 * then on needsSamples() is false for it and the caller may drop its samples. Voice ids count
 * upwards and are noted per mixer channel, so that stop() can tell whether a channel still belongs
 * to the sound it was asked about.
 */
#include "engine/mixer/sdl/sdl_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/log.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(int voices, std::string* whyNot) {
    // The log belongs to the main thread: from a worker the reason goes back to the caller.
    auto fail = [whyNot](std::string reason) -> std::unique_ptr<SdlAudioBackend> {
        // Each failure below first undoes the steps that had succeeded. The error text is fetched
        // before that cleanup, since closing things down could overwrite it.
        if (whyNot)
            *whyNot = std::move(reason);
        else
            log().info(std::string("no sound: ") + reason);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    // 1024 frames (23 ms) keeps gunfire responsive without starving slow phones.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string reason = std::string("device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(reason));
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Clips are converted to what the mixer reports here rather than to what was asked for, as the
    // device may have been opened with a different rate or channel count.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        std::string reason = std::string("device: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(reason));
    }
    // The constructor is private, so std::make_unique could not call it.
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, format, channels, voices));
    if (!whyNot) log().info(backend->description());
    return backend;
}

SdlAudioBackend::SdlAudioBackend(int frequency, Uint16 format, int channels, int voices)
    : frequency_(frequency), format_(format), channels_(channels) {
    // Asking SDL_mixer for 0 channels would free them all, hence at least 1. The table is sized by
    // the number actually allocated, and play() checks channels against it.
    const int n = Mix_AllocateChannels(std::max(1, voices));
    channelVoice_.assign(static_cast<std::size_t>(std::max(0, n)), 0);
}

std::string SdlAudioBackend::description() const {
    return "sound: " + std::to_string(frequency_) + " Hz, " + std::to_string(channels_) + " channels, " +
           std::to_string(channelVoice_.size()) + " voices";
}

SdlAudioBackend::~SdlAudioBackend() {
    // The order matters: channels stop before the chunks they read are freed, and the chunks go
    // while the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::clipRegistered(const Clip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0) return;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, format_,
                                        static_cast<Uint8>(channels_), frequency_);
    if (built < 0) {
        log().warning("sound clip '" + clip.name + "' cannot be converted: " + SDL_GetError());
        return;
    }
    const std::size_t bytes = clip.samples.size() * sizeof(float);
    // The conversion needs room for its widest step; what is kept is sized exactly, since
    // the music alone would otherwise hold megabytes it never uses.
    std::vector<Uint8> work(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    auto* floats = reinterpret_cast<float*>(work.data());
    // Samples out of range (or NaN) would wrap around in the integer device format.
    std::transform(clip.samples.begin(), clip.samples.end(), floats,
                   [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
    std::size_t length = bytes;
    // 0 means the clip already has the device's format, and the clamped floats are used as they
    // are.
    if (built > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log().warning("sound clip '" + clip.name + "' cannot be converted: " + SDL_GetError());
            return;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    Chunk next;
    next.data.assign(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(std::min(length, work.size())));
    work = {};
    // SDL_mixer does not copy these bytes: the chunk points into next.data, which therefore has to
    // live as long as the chunk does.
    next.chunk = Mix_QuickLoad_RAW(next.data.data(), static_cast<Uint32>(next.data.size()));
    if (!next.chunk) {
        log().warning("sound clip '" + clip.name + "' cannot be loaded: " + Mix_GetError());
        return;
    }
    // Freeing a chunk stops the channels still playing it, before its samples go.
    if (auto it = chunks_.find(clip.name); it != chunks_.end()) {
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    // Moving the vector hands over its buffer, so the chunk's pointer stays good. Copying would
    // leave it pointing at memory freed with `next`.
    chunks_.emplace(clip.name, std::move(next));
}

const SdlAudioBackend::Chunk* SdlAudioBackend::chunkFor(const Clip& clip) {
    auto it = chunks_.find(clip.name);
    // The first play of a clip not registered here converts it now. If that fails there is still
    // no entry, and play() returns 0.
    if (it == chunks_.end()) {
        clipRegistered(clip);
        it = chunks_.find(clip.name);
    }
    return it == chunks_.end() ? nullptr : &it->second;
}

int SdlAudioBackend::play(const Clip& clip, float volume, bool loop) {
    const Chunk* c = chunkFor(clip);
    if (!c) return 0;
    // The volume is set before the start, so no sound begins at the last one's level.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return 0;  // every voice busy
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, c->chunk, loop ? -1 : 0) < 0) return 0;
    // Overwriting the channel's last id makes it stale: a late stop() for a sound that has ended
    // cannot cut off the one that took its channel.
    channelVoice_[static_cast<std::size_t>(channel)] = ++nextVoice_;
    return nextVoice_;
}

void SdlAudioBackend::stop(int voice) {
    // 0 marks a channel with no voice, so a request to stop voice 0 must not reach the comparison.
    if (voice <= 0) return;
    for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == voice) {
            Mix_HaltChannel(static_cast<int>(ch));
            channelVoice_[ch] = 0;
        }
}

void SdlAudioBackend::setMasterVolume(float volume) {
    // Full volume is 128 steps, so 0.25 becomes 32. This scales on top of the volume set per
    // channel in play().
    Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::setPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

std::unique_ptr<AudioBackend> createSdlAudioBackend() {
    if (auto backend = SdlAudioBackend::open()) return backend;
    return std::make_unique<NullAudioBackend>();
}

std::future<std::unique_ptr<AudioBackend>> openSdlAudioBackendInBackground(int voices) {
    // `voices` is captured by value because the worker outlives this call. The exception travels
    // in the future and comes out at get(), on the thread that adopts the backend.
    return std::async(std::launch::async, [voices]() -> std::unique_ptr<AudioBackend> {
        std::string whyNot;
        if (auto backend = SdlAudioBackend::open(voices, &whyNot)) return backend;
        throw AudioUnavailable(whyNot);
    });
}

}  // namespace engine

#pragma once
// Sound through SDL2_mixer. The app installs it with
//
//     engine.audio().setBackendWhenReady(engine::openSdlAudioBackendInBackground());
//
// which leaves the null backend in place when no sound device opens (CI, a headless
// machine), so the game behaves the same with and without sound.
#include <SDL_mixer.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/mixer/mixer.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // nullptr when no device opens, with the reason logged, or given in `whyNot` when
    // that is set.
    static std::unique_ptr<SdlAudioBackend> open(int voices = 32, std::string* whyNot = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void clipRegistered(const Clip& clip) override;
    bool needsSamples(const std::string& clip) const override { return chunks_.count(clip) == 0; }
    int play(const Clip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;

    int deviceFrequency() const { return frequency_; }
    // "sound: 44100 Hz, 2 channels, 32 voices"
    std::string description() const;
    int deviceChannels() const { return channels_; }

private:
    SdlAudioBackend(int frequency, Uint16 format, int channels, int voices);
    struct Chunk {
        std::vector<Uint8> data;  // in the device's format; the Mix_Chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    const Chunk* chunkFor(const Clip& clip);

    int frequency_;
    Uint16 format_;
    int channels_;
    std::map<std::string, Chunk> chunks_;
    std::vector<int> channelVoice_;  // voice id last started on each mixer channel
    int nextVoice_ = 0;
};

// The SDL_mixer backend, or the null backend when no sound device is available.
std::unique_ptr<AudioBackend> createSdlAudioBackend();
// The SDL_mixer backend opened on a worker, since finding out that there is no device can
// take a tenth of a second; an AudioUnavailable with the reason when none opens. Call it once
// SDL's video is up, and settle it before SDL shuts down.
std::future<std::unique_ptr<AudioBackend>> openSdlAudioBackendInBackground(int voices = 32);

}  // namespace engine

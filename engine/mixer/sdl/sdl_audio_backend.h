#pragma once
// Sound through SDL2_mixer. The app installs it with
//
//     engine.audio().setBackend(engine::createSdlAudioBackend());
//
// which leaves the null backend in place when no sound device opens (CI, a headless
// machine), so the game behaves the same with and without sound.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/mixer/mixer.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // nullptr (with the reason logged) when no device opens.
    static std::unique_ptr<SdlAudioBackend> open(int voices = 32);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void clipRegistered(const Clip& clip) override;
    int play(const Clip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;

    int deviceFrequency() const { return frequency_; }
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

}  // namespace engine

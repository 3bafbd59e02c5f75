#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/mixer/mixer.h"

namespace engine {

// Mixes what the listener would hear into memory, in simulated time, and writes it as a
// WAV file: the same script gives the same file on every machine, with or without a sound
// device. Calls also go on to `inner` (the real device, when there is one), so a windowed
// run is heard while it is captured.
class CaptureAudioBackend : public AudioBackend {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int maxVoices = 32;  // as many as the device mixes

    explicit CaptureAudioBackend(std::unique_ptr<AudioBackend> inner = nullptr);

    void clipRegistered(const Clip& clip) override;
    int play(const Clip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;
    void advance(double seconds) override;

    // The mix so far, mono, -1..1.
    const std::vector<float>& samples() const { return mix_; }
    // 16-bit mono PCM. Returns false (and logs why) when the file cannot be written.
    bool writeWav(const std::filesystem::path& path) const;

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const Clip> clip;
        double position = 0.0;  // in the clip's samples
        float volume = 1.0f;
        bool loop = false;
        int innerVoice = 0;
    };
    std::unique_ptr<AudioBackend> inner_;
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    std::vector<Voice> voices_;
    std::vector<float> mix_;
    double elapsed_ = 0.0;
    float master_ = 1.0f;
    bool paused_ = false;
    int nextVoice_ = 0;
};

}  // namespace engine

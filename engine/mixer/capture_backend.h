#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/mixer/mixer.h"
#include "engine/platform/files.h"

namespace engine {

// Mixes what the listener would hear in simulated time and streams it to a WAV file as it
// goes (or keeps it in memory, for tests): the same script gives the same file on every
// machine, with or without a sound device. Calls also go on to `inner` (the real device,
// when there is one), so a windowed run is heard while it is captured.
class CaptureAudioBackend : public AudioBackend {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int maxVoices = 32;  // as many as the device mixes
    // A WAV's sizes are 32-bit: the RIFF size counts 36 header bytes and the data, at two
    // bytes a sample. About 13.5 hours.
    static constexpr std::uint64_t maxSamples = (0xFFFFFFFFull - 36) / 2;
    static constexpr double maxSeconds = static_cast<double>(maxSamples) / sampleRate;

    explicit CaptureAudioBackend(std::unique_ptr<AudioBackend> inner = nullptr);

    void clipRegistered(const Clip& clip) override;
    int play(const Clip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;
    void advance(double seconds) override;

    // From now on the mix goes to `path` (16-bit mono PCM) instead of memory; the file
    // appears there when finish() succeeds. Returns false (and logs why) when it cannot be
    // created, for instance when the path names a FIFO, a device or a link.
    bool streamTo(const std::filesystem::path& path);
    // Completes the file: its sizes, a flush and the rename into place. Returns false (and
    // logs why) when it cannot be written or the capture grew longer than a WAV can hold.
    bool finish();
    // The mix so far, mono, -1..1, when it is not streamed to a file.
    const std::vector<float>& samples() const { return mix_; }
    // Samples mixed so far, streamed or not.
    std::uint64_t sampleCount() const { return mixed_; }
    bool tooLong() const { return tooLong_; }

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
    void mixBlock(std::size_t count);
    std::vector<float> mix_;
    std::vector<float> block_;  // the samples being mixed, before they go to memory or the file
    std::unique_ptr<AtomicFileWriter> file_;
    std::uint64_t mixed_ = 0;
    bool tooLong_ = false;
    bool writeFailed_ = false;
    double elapsed_ = 0.0;
    float master_ = 1.0f;
    bool paused_ = false;
    int nextVoice_ = 0;
};

}  // namespace engine

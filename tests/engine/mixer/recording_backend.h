#pragma once
// A backend that records what reaches the device, shared by the mixer's and the audio
// source's tests.
#include <string>
#include <vector>

#include "engine/mixer/mixer.h"

namespace engine::testing {

// Records what reaches the device.
struct Recorder {
    std::vector<std::string> played;
    std::vector<int> stopped;
    float master = -1.0f;
};

class RecordingBackend : public AudioBackend {
public:
    explicit RecordingBackend(Recorder& r, int firstVoice = 1) : r_(r), next_(firstVoice - 1) {}
    int play(const Clip& clip, float, bool) override {
        r_.played.push_back(clip.name);
        return ++next_;
    }
    void stop(int voice) override { r_.stopped.push_back(voice); }
    void setMasterVolume(float v) override { r_.master = v; }

private:
    Recorder& r_;
    int next_;
};

inline Clip tone(const std::string& name) {
    return {name, std::vector<float>(441, 0.1f), 44100};
}

}  // namespace engine::testing

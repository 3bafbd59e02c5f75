#pragma once
// Small building blocks for synthesising the game's sounds at start. Everything is
// deterministic: the same calls give the same samples on every run.
#include <cstdint>
#include <vector>

namespace engine::synth {

inline constexpr int sampleRate = 44100;
inline constexpr float pi = 3.14159265358979f;

// White noise in -1..1 from a fixed seed (xorshift32: std distributions differ between
// standard libraries).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next();
    // Uniform in 0..1, for choosing timings and pitches.
    float uniform() { return next() * 0.5f + 0.5f; }

private:
    std::uint32_t state_;
};

// A sine oscillator that turns a phasor instead of calling sin for every sample (start-up
// time on a phone is spent mostly there). Double precision keeps it from drifting.
class Sine {
public:
    explicit Sine(float hz, float phase = 0.0f);
    // sin of the current phase, then one sample on.
    float next() {
        const double s = s_, c = c_;
        s_ = s * cr_ + c * sr_;
        c_ = c * cr_ - s * sr_;
        lastCos_ = static_cast<float>(c);
        return static_cast<float>(s);
    }
    // cos of the phase whose sin next() returned last: with it, harmonics are cheap
    // (sin 2x = 2 sin x cos x, sin 3x = 3 sin x - 4 sin^3 x).
    float lastCos() const { return lastCos_; }

private:
    double s_, c_, sr_, cr_;
    float lastCos_ = 1.0f;
};

// exp(-t / tau) sample by sample, by one multiplication each.
class Decay {
public:
    explicit Decay(float tauSeconds, float start = 1.0f);
    float next() {
        const float v = v_;
        v_ *= k_;
        return v;
    }

private:
    float v_, k_;
};

// One-pole filters: gentle slopes that keep synthesised noise soft rather than harsh.
class LowPass {
public:
    explicit LowPass(float cutoffHz);
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0.0f;
};

class HighPass {
public:
    explicit HighPass(float cutoffHz) : lp_(cutoffHz) {}
    float operator()(float x) { return x - lp_(x); }

private:
    LowPass lp_;
};

// Samples being mixed. In a loop, writes past the end wrap to the start, so a note's
// release that crosses the seam is heard at the beginning instead of being cut off.
class Track {
public:
    Track(int length, bool loop)
        : samples_(static_cast<std::size_t>(length > 0 ? length : 0), 0.0f), loop_(loop) {}
    void add(long long index, float value);
    int length() const { return static_cast<int>(samples_.size()); }
    std::vector<float> take() { return std::move(samples_); }
    std::vector<float>& samples() { return samples_; }

private:
    std::vector<float> samples_;
    bool loop_;
};

inline int toSamples(double seconds) {
    return static_cast<int>(seconds * sampleRate + 0.5);
}
float midiHz(int note);

// Scales to the given peak (a silent buffer stays silent).
void normalize(std::vector<float>& samples, float peak);
// Short ramps at both ends so that a one-shot starts and stops without a click.
void fadeEdges(std::vector<float>& samples, int rampSamples);
// Makes a stretch of noise loop without a seam: the extra samples past `length` are
// blended into the start with an equal-power crossfade.
std::vector<float> loopCrossfade(const std::vector<float>& samples, int length);

// Instruments: each adds one note to a track, starting at a sample index.
void pluck(Track& t, long long start, float hz, float seconds, float amp, Noise& noise);
void pad(Track& t, long long start, float hz, float seconds, float amp);
void bass(Track& t, long long start, float hz, float seconds, float amp);
void bell(Track& t, long long start, float hz, float amp, float decaySeconds);
void kick(Track& t, long long start, float amp);
void snare(Track& t, long long start, float amp, Noise& noise);
void hat(Track& t, long long start, float amp, Noise& noise);

}  // namespace engine::synth

#include "game/presentation/ambient_sounds.h"

#include <cmath>

#include "engine/mixer/synth.h"

namespace ridgeline {

namespace {

using engine::Clip;
using namespace engine::synth;

constexpr double loopSeconds = 8.0;

Clip make(const char* name, std::vector<float> samples, float peak) {
    normalize(samples, peak);
    Clip c;
    c.name = name;
    c.samples = std::move(samples);
    c.sampleRate = sampleRate;
    return c;
}

// Noise through two one-pole low-passes whose cutoff follows `sweep` (0..1 over the loop
// phase); crossfaded so the loop has no seam. Slow movements complete whole cycles.
template <class Sweep, class Swell>
std::vector<float> noiseBed(int length, std::uint32_t seed, float lowHz, float highHz, Sweep sweep,
                            Swell swell) {
    Noise noise(seed);
    const int extra = toSamples(0.5);
    std::vector<float> raw(static_cast<std::size_t>(length + extra));
    float y1 = 0.0f, y2 = 0.0f, a = 0.0f;
    for (int k = 0; k < length + extra; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(length);
        if (k % 32 == 0) a = 1.0f - std::exp(-2.0f * pi * (lowHz + (highHz - lowHz) * sweep(u)) / sampleRate);
        y1 += a * (noise.next() - y1);
        y2 += a * (y1 - y2);
        raw[static_cast<std::size_t>(k)] = y2 * swell(u);
    }
    return loopCrossfade(raw, length);
}

void addBed(Track& t, const std::vector<float>& bed, float gain) {
    for (int k = 0; k < t.length(); ++k) t.add(k, bed[static_cast<std::size_t>(k)] * gain);
}

// One bird call: a few quick whistles gliding down (or up), each a soft-edged sine.
void birdCall(Track& t, double at, float hz, float glide, int notes, float amp) {
    for (int n = 0; n < notes; ++n) {
        const long long start = toSamples(at + 0.11 * n);
        const int len = toSamples(0.07);
        double phase = 0.0;
        for (int k = 0; k < len; ++k) {
            const float x = static_cast<float>(k) / static_cast<float>(len);
            const float f = hz * (1.0f + glide * (0.5f - x)) * (1.0f - 0.04f * n);
            phase += 2.0 * pi * f / sampleRate;
            const float w = std::sin(pi * x);
            t.add(start + k, static_cast<float>(std::sin(phase)) * w * w * amp);
        }
    }
}

Clip birds() {
    const int n = toSamples(loopSeconds);
    Track t(n, true);
    addBed(t,
           noiseBed(
               n, 131, 200.0f, 700.0f, [](float u) { return 0.5f + 0.5f * std::sin(2.0f * pi * u); },
               [](float u) { return 0.6f + 0.4f * std::sin(2.0f * pi * 2.0f * u); }),
           1.0f);
    {
        // The breeze alone, measured, so the birds sit clearly above it.
        auto& s = t.samples();
        normalize(s, 0.25f);
    }
    Noise choose(137);
    // Two kinds of bird: a high glide-down whistle and a lower two-note call.
    for (double at = 0.3; at < loopSeconds - 0.5; at += 0.9 + 1.1 * choose.uniform())
        birdCall(t, at, 3000.0f + 600.0f * choose.uniform(), 0.35f,
                 3 + static_cast<int>(choose.uniform() * 3), 0.3f);
    for (double at = 1.1; at < loopSeconds - 0.5; at += 2.2 + 1.0 * choose.uniform())
        birdCall(t, at, 1700.0f + 200.0f * choose.uniform(), -0.25f, 2, 0.35f);
    return make("ambient_birds", t.take(), 0.4f);
}

// Water: a bright rush of noise under many tiny bubbles, short resonant blips whose pitch
// rises as they burst.
Clip stream() {
    const int n = toSamples(loopSeconds);
    Track t(n, true);
    addBed(t,
           noiseBed(
               n, 151, 500.0f, 1400.0f, [](float u) { return 0.5f + 0.5f * std::sin(2.0f * pi * 4.0f * u); },
               [](float) { return 1.0f; }),
           1.0f);
    normalize(t.samples(), 0.3f);
    Noise choose(157);
    for (double at = 0.0; at < loopSeconds; at += 0.012 + 0.04 * choose.uniform()) {
        const float hz = 400.0f + 900.0f * choose.uniform();
        const int len = toSamples(0.02 + 0.03 * choose.uniform());
        const long long start = toSamples(at);
        const float amp = 0.05f + 0.1f * choose.uniform();
        double phase = 0.0;
        for (int k = 0; k < len; ++k) {
            const float x = static_cast<float>(k) / static_cast<float>(len);
            phase += 2.0 * pi * hz * (1.0f + 0.8f * x) / sampleRate;
            t.add(start + k,
                  static_cast<float>(std::sin(phase)) * std::sin(pi * x) * std::exp(-3.0f * x) * amp);
        }
    }
    return make("ambient_stream", t.take(), 0.35f);
}

// Storm: a deep gusting wind, and twice in the loop a roll of thunder far away.
Clip storm() {
    const int n = toSamples(loopSeconds);
    Track t(n, true);
    addBed(t,
           noiseBed(
               n, 171, 120.0f, 600.0f,
               [](float u) {
                   return 0.5f + 0.35f * std::sin(2.0f * pi * 2.0f * u) +
                          0.15f * std::sin(2.0f * pi * 5.0f * u);
               },
               [](float u) { return 0.5f + 0.5f * std::sin(2.0f * pi * 2.0f * u + 1.0f); }),
           1.0f);
    normalize(t.samples(), 0.3f);
    Noise noise(173);
    for (double at : {1.2, 5.1}) {
        LowPass lp1(160.0f), lp2(160.0f);
        const int len = toSamples(2.6);
        const long long start = toSamples(at);
        for (int k = 0; k < len; ++k) {
            const float time = static_cast<float>(k) / sampleRate;
            // Rumbles in a few swells, each quieter than the last.
            const float env = std::min(1.0f, time / 0.15f) * std::exp(-time / 0.9f) *
                              (0.7f + 0.3f * std::sin(2.0f * pi * 2.2f * time));
            t.add(start + k, lp2(lp1(noise.next())) * env * 9.0f);
        }
    }
    return make("ambient_storm", t.take(), 0.45f);
}

}  // namespace

Clip ambientBirds() {
    return birds();
}

Clip ambientStream() {
    return stream();
}

Clip ambientStorm() {
    return storm();
}

}  // namespace ridgeline

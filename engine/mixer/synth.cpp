/*
 * Builds sounds sample by sample: small oscillators, decays and filters feed instrument functions,
 * which add their notes into a Track. Adding rather than overwriting lets notes overlap, and a
 * looping track wraps a note's tail round to its beginning. The remaining helpers work on finished
 * sample buffers, setting the peak level, fading the ends or joining a loop. Noise is passed by
 * reference and moves on with each sample drawn, so the order in which noisy instruments are
 * called affects the result.
 */
#include "engine/mixer/synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

float Noise::next() {
    // Xorshift: the state must not be zero, since zero would stay zero and the output would stick
    // at -1. For a 32-bit state the scaling takes 0 to -1, the middle value 2147483648 to 0 and
    // the largest to about 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483647.5f - 1.0f;
}

Sine::Sine(float hz, float phase)
    : s_(std::sin(static_cast<double>(phase))),
      c_(std::cos(static_cast<double>(phase))),
      sr_(std::sin(2.0 * 3.14159265358979323846 * hz / sampleRate)),
      cr_(std::cos(2.0 * 3.14159265358979323846 * hz / sampleRate)) {}

Decay::Decay(float tau, float start)
    : v_(start), k_(tau > 0.0f ? std::exp(-1.0f / (tau * static_cast<float>(sampleRate))) : 0.0f) {}

LowPass::LowPass(float cutoffHz) : a_(1.0f - std::exp(-2.0f * pi * cutoffHz / sampleRate)) {}

void Track::add(long long index, float value) {
    const long long n = static_cast<long long>(samples_.size());
    // An empty track has to leave here, or the remainder below would divide by zero.
    if (n == 0) return;
    if (loop_) {
        index %= n;
        // In C++ the remainder keeps the sign of the index. In a loop of 1000 samples, 1010 lands
        // on 10, while -5 stays -5 until 1000 is added, giving 995.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<std::size_t>(index)] += value;
}

float midiHz(int note) {
    // Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz and 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

void normalize(std::vector<float>& samples, float peak) {
    float m = 0.0f;
    for (float s : samples) m = std::max(m, std::fabs(s));
    // Silence has no peak to scale from and stays as it is. Otherwise quiet sounds are raised as
    // well as loud ones lowered: a largest value of 1.8 with a peak of 0.9 halves everything.
    if (m <= 0.0f) return;
    const float k = peak / m;
    for (float& s : samples) s *= k;
}

void fadeEdges(std::vector<float>& samples, int ramp) {
    const int n = static_cast<int>(samples.size());
    // Held to half the length so the two fades never overlap. With 10 samples and a ramp of 8 it
    // becomes 5, with gains 0, 0.2, 0.4, 0.6 and 0.8 inwards from both ends.
    ramp = std::min(ramp, n / 2);
    for (int i = 0; i < ramp; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(ramp);
        samples[static_cast<std::size_t>(i)] *= g;
        samples[static_cast<std::size_t>(n - 1 - i)] *= g;
    }
}

std::vector<float> loopCrossfade(const std::vector<float>& in, int length) {
    // The samples beyond `length` are what would have sounded next, and they are blended into the
    // start. If the input is no longer than `length` there is nothing to blend and it comes back
    // unchanged, even if shorter than asked.
    const int extra = static_cast<int>(in.size()) - length;
    std::vector<float> out(
        in.begin(), in.begin() + std::min<std::ptrdiff_t>(length, static_cast<std::ptrdiff_t>(in.size())));
    for (int i = 0; i < extra && i < length; ++i) {
        const float w = 0.5f * pi * static_cast<float>(i) / static_cast<float>(extra);
        // At i = 0 the result is exactly in[length], the sample that follows in[length - 1], so
        // the jump from end to start is seamless. Sine and cosine keep the summed power even: with
        // 100 extra samples, both weights are about 0.71 at i = 50.
        out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(i)] * std::sin(w) +
                                           in[static_cast<std::size_t>(length + i)] * std::cos(w);
    }
    return out;
}

// Karplus-Strong: a burst of noise in a short delay line, averaged on every pass, rings
// like a plucked string and softens as it fades.
void pluck(Track& t, long long start, float hz, float seconds, float amp, Noise& noise) {
    // The delay is a whole number of samples, so the pitch is rounded: at 44100 samples a second,
    // 440 Hz gives a period of 100 and sounds at 441 Hz. At least 2 are needed for neighbours to
    // average.
    const int period = std::max(2, static_cast<int>(sampleRate / hz + 0.5f));
    std::vector<float> line(static_cast<std::size_t>(period));
    LowPass soften(3000.0f);
    for (auto& s : line) s = soften(noise.next());
    const int n = toSamples(seconds);
    const int release = std::min(n, toSamples(0.05));
    const int attack = toSamples(0.003);
    std::size_t i = 0;
    for (int k = 0; k < n; ++k) {
        const std::size_t j = (i + 1) % line.size();
        const float out = line[i];
        // Just under one half, so even the slowest-fading tones lose at least 0.4% on each pass
        // and the string dies away.
        line[i] = 0.498f * (line[i] + line[j]);
        i = j;
        // A 3 ms onset: an instant start would click on every note.
        float gate = std::min(1.0f, static_cast<float>(k) / static_cast<float>(attack));
        // The release lies inside the note's length, unlike in pad() and bass(), which ring on
        // after it.
        if (k >= n - release) gate *= static_cast<float>(n - k) / static_cast<float>(release);
        t.add(start + k, out * amp * gate);
    }
}

void pad(Track& t, long long start, float hz, float seconds, float amp) {
    const int n = toSamples(seconds);
    const int attack = toSamples(0.35), release = toSamples(0.6);
    // Two voices a few cents apart beat slowly, which is what makes a pad sound warm.
    Sine low(hz * 0.997f), high(hz * 1.003f);
    for (int k = 0; k < n + release; ++k) {
        float env = std::min(1.0f, static_cast<float>(k) / static_cast<float>(attack));
        // Multiplied into the attack rather than replacing it, so a note shorter than the attack
        // fades from the level it had reached, without a jump.
        if (k >= n) env *= 1.0f - static_cast<float>(k - n) / static_cast<float>(release);
        float v = 0.0f;
        for (Sine* osc : {&low, &high}) {
            const float x = osc->next(), c = osc->lastCos();
            // Double and triple angle formulas: 2xc is the second harmonic and 3x - 4x³ the third,
            // got from one oscillator. They hold only if the sine and cosine belong to the same
            // sample, so next() comes before lastCos().
            v += x + 0.3f * (2.0f * x * c) + 0.12f * (3.0f * x - 4.0f * x * x * x);
        }
        t.add(start + k, v * 0.5f * env * amp);
    }
}

void bass(Track& t, long long start, float hz, float seconds, float amp) {
    const int n = toSamples(seconds);
    const int release = toSamples(0.04);
    Sine osc(hz);
    Decay body(0.15f);
    for (int k = 0; k < n + release; ++k) {
        // After a 5 ms onset the level sinks from its initial punch towards 0.6 as the body decay
        // dies away.
        float env = std::min(1.0f, static_cast<float>(k) / toSamples(0.005)) * (0.6f + 0.4f * body.next());
        if (k >= n) env *= 1.0f - static_cast<float>(k - n) / static_cast<float>(release);
        const float x = osc.next();
        // tanh bends the peaks, which adds harmonics, and keeps the value between -1 and 1 before
        // the envelope.
        const float v = std::tanh(1.6f * (x + 0.35f * (2.0f * x * osc.lastCos())));
        t.add(start + k, v * env * amp);
    }
}

void bell(Track& t, long long start, float hz, float amp, float decaySeconds) {
    // After five decay times the fundamental is down to e^-5, under 1%, so the end needs no
    // release.
    const int n = toSamples(decaySeconds * 5.0f);
    const int attack = toSamples(0.003);
    Sine fundamental(hz), third(hz * 3.01f);
    // The higher partials die two and four times as fast, so the bell starts bright and ends
    // nearly pure. The 3.01 ratio puts the top one slightly out of tune.
    Decay d1(decaySeconds), d2(decaySeconds * 0.5f), d3(decaySeconds * 0.25f);
    for (int k = 0; k < n; ++k) {
        const float a = std::min(1.0f, static_cast<float>(k) / static_cast<float>(attack));
        const float x = fundamental.next();
        const float v = x * d1.next() + 0.35f * (2.0f * x * fundamental.lastCos()) * d2.next() +
                        0.12f * third.next() * d3.next();
        t.add(start + k, v * a * amp);
    }
}

void kick(Track& t, long long start, float amp) {
    const int n = toSamples(0.32);
    float phase = 0.0f;
    for (int k = 0; k < n; ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        const float hz = 45.0f + 105.0f * std::exp(-time / 0.035f);
        // The pitch falls from 150 Hz towards 45, about 84 after 35 ms, so the phase is summed
        // step by step. Computing it as frequency times time would bend the pitch wrongly.
        phase += 2.0f * pi * hz / sampleRate;
        const float env = std::exp(-time / 0.11f) * std::min(1.0f, static_cast<float>(k) / 40.0f);
        t.add(start + k, std::sin(phase) * env * amp);
    }
}

void snare(Track& t, long long start, float amp, Noise& noise) {
    const int n = toSamples(0.25);
    HighPass hp(900.0f);
    LowPass lp(6000.0f);
    for (int k = 0; k < n; ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        // High-pass then low-pass leaves a band of roughly 900 to 6000 Hz. The rattle outlasts the
        // 185 Hz body, whose fixed pitch lets its phase come straight from the time.
        const float rattle = lp(hp(noise.next())) * std::exp(-time / 0.07f);
        const float body = std::sin(2.0f * pi * 185.0f * time) * std::exp(-time / 0.04f);
        t.add(start + k, (rattle * 0.8f + body * 0.5f) * amp * std::min(1.0f, static_cast<float>(k) / 20.0f));
    }
}

void hat(Track& t, long long start, float amp, Noise& noise) {
    const int n = toSamples(0.06);
    HighPass hp(7000.0f);
    for (int k = 0; k < n; ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        // There is no onset ramp here, so the hat starts sharply. By the end of its 60 ms the
        // level has fallen to about 4%.
        t.add(start + k, hp(noise.next()) * std::exp(-time / 0.018f) * amp);
    }
}

}  // namespace engine::synth

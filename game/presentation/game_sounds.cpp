/*
 * Computes effects, ambient beds and music as samples instead of loading them. A recipe pairs a
 * name with a function that fills a track or buffer, scales it to a peak and returns a clip. The
 * one-shots made here go through oneShot(), which fades their edges; the loops call make()
 * directly, since a fade would leave a dip at the seam. Noise sources take fixed seeds, so a
 * recipe gives the same sound each time. Callers can register the recipes with the audio system or
 * render them all at once.
 */
#include "game/presentation/game_sounds.h"

#include <cmath>

#include "engine/mixer/synth.h"
#include "game/presentation/ambient_sounds.h"

namespace ridgeline {

namespace {

using engine::Clip;
using engine::NamedClipRecipe;
using namespace engine::synth;

// Takes its arguments by value and moves them on, so a long sample buffer given up by the caller
// is not copied.
Clip make(std::string name, std::vector<float> samples) {
    Clip c;
    c.name = std::move(name);
    c.samples = std::move(samples);
    c.sampleRate = sampleRate;
    return c;
}

// One-shots end quietly and start without a click.
Clip oneShot(std::string name, Track& t, float peak) {
    auto s = t.take();
    normalize(s, peak);
    // Faded after the scaling, so an attack that peaks within the first 2 ms ends up a little
    // below the requested peak.
    fadeEdges(s, toSamples(0.002));
    return make(std::move(name), std::move(s));
}

// Two decaying sines an octave apart. The lower starts at half the level but fades half as fast,
// so after about 8 ms it is the stronger one and carries the end of the sound.
Clip click() {
    Track t(toSamples(0.05), false);
    for (int k = 0; k < t.length(); ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        t.add(k, std::sin(2.0f * pi * 2100.0f * time) * std::exp(-time / 0.006f) +
                     0.5f * std::sin(2.0f * pi * 1050.0f * time) * std::exp(-time / 0.012f));
    }
    return oneShot("click", t, 0.45f);
}

// Short confirmation ticks: a dry tick, a brighter ring and a two-note chime.
Clip tick(std::string name, float freq, float decay, float second) {
    // second is also a switch: 0 gives one note in 80 ms, and a positive frequency gives 220 ms,
    // so that a second note has room to ring.
    Track t(toSamples(second > 0.0f ? 0.22 : 0.08), false);
    for (int k = 0; k < t.length(); ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        float v = std::sin(2.0f * pi * freq * time) * std::exp(-time / decay);
        // The second note counts time from its own start at 70 ms, so its sine begins at zero and
        // does not click.
        if (second > 0.0f && time > 0.07f)
            v += std::sin(2.0f * pi * second * (time - 0.07f)) * std::exp(-(time - 0.07f) / (decay * 1.5f));
        t.add(k, v);
    }
    return oneShot(std::move(name), t, 0.5f);
}

// A rising major arpeggio of soft bells.
Clip bonus() {
    Track t(toSamples(1.2), false);
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    // The bells start 85 ms apart and overlap. The last enters at 255 ms, which leaves over 0.9 s
    // of the track for it to ring out.
    for (int i = 0; i < 4; ++i) bell(t, toSamples(0.085 * i), midiHz(notes[i]), 0.9f - 0.1f * i, 0.22f);
    return oneShot("bonus", t, 0.6f);
}

// Settings of one gunshot for shot(). Times are in seconds, and each decay is the time constant of
// an exp(-time / decay) envelope. thumpAmp and tailAmp are relative to the crack, before
// saturation, while peak sets the finished level. The tables in gameSoundRecipes() fill the fields
// by position, so a change of order here must be repeated in each of them.
struct Shot {
    const char* name;
    std::uint32_t seed;
    float seconds;
    float crackCutoff, crackDecay;
    float thumpFrom, thumpTo, thumpDecay, thumpAmp;
    float tailCutoff, tailDecay, tailAmp;
    float echoDelay, echoGain;  // a slap-back off the terrain; 0: none
    float peak;
};

// A gunshot: a filtered noise crack, a pitch-dropping thump for weight, and a darker
// tail. Low-passing the noise keeps repeated fire from being harsh on small speakers.
Clip shot(const Shot& p) {
    // One generator feeds both crack and tail, so the order of the next() calls in the loop is
    // part of the sound.
    Noise noise(p.seed);
    const int n = toSamples(p.seconds);
    std::vector<float> dry(static_cast<std::size_t>(n));
    LowPass crackLp(p.crackCutoff), tailLp(p.tailCutoff), tailLp2(p.tailCutoff);
    float phase = 0.0f;
    for (int k = 0; k < n; ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        // Rises over 0.8 ms, so the shot does not open on a full-level jump.
        const float attack = std::min(1.0f, time / 0.0008f);
        const float crack = crackLp(noise.next()) * std::exp(-time / p.crackDecay);
        // Falls from thumpFrom towards thumpTo. The rifle starts at 160 Hz and has reached 55 +
        // 105 / e, about 94 Hz, after 25 ms.
        const float hz = p.thumpTo + (p.thumpFrom - p.thumpTo) * std::exp(-time / 0.025f);
        // The phase is summed step by step because the pitch changes; multiplying the current
        // pitch by the time would give the wrong glide.
        phase += 2.0f * pi * hz / sampleRate;
        const float thump = std::sin(phase) * std::exp(-time / p.thumpDecay) * p.thumpAmp;
        const float tail = tailLp2(tailLp(noise.next())) * std::exp(-time / p.tailDecay) * p.tailAmp;
        // tanh keeps the sum between -1 and 1: it rounds off the loud start and leaves the quiet
        // tail nearly in proportion.
        dry[static_cast<std::size_t>(k)] = std::tanh(1.8f * attack * (crack + thump + tail));
    }
    Track t(n, false);
    const int delay = toSamples(p.echoDelay);
    LowPass echoLp(1500.0f);
    // The echo is a duller copy read from dry and not from the track, so it does not echo again.
    // The test k >= delay also keeps the index from going below zero. The sniper's echo enters
    // after 0.16 s.
    for (int k = 0; k < n; ++k) {
        t.add(k, dry[static_cast<std::size_t>(k)]);
        if (p.echoGain > 0.0f && k >= delay)
            t.add(k, echoLp(dry[static_cast<std::size_t>(k - delay)]) * p.echoGain);
    }
    Clip c = oneShot(p.name, t, p.peak);
    // The tail dies away over the last 30 ms rather than stopping.
    const int fade = std::min(n, toSamples(0.03));
    // i counts back from the last sample, which is multiplied by 0. A clip shorter than the fade
    // is faded over its whole length.
    for (int i = 0; i < fade; ++i)
        c.samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / fade;
    return c;
}

Clip impactMetal() {
    Track t(toSamples(0.6), false);
    Noise noise(41);
    // Each row is frequency, level and decay. The frequencies are not whole multiples of the
    // lowest, which makes them ring like struck metal and not like a note, and the higher ones die
    // sooner.
    const float partials[][3] = {
        {910.0f, 1.0f, 0.22f}, {2130.0f, 0.55f, 0.14f}, {3390.0f, 0.35f, 0.09f}, {4870.0f, 0.2f, 0.05f}};
    LowPass lp(5000.0f);
    for (int k = 0; k < t.length(); ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        float v = lp(noise.next()) * std::exp(-time / 0.004f) * 0.8f;
        for (const auto& p : partials) v += std::sin(2.0f * pi * p[0] * time) * p[1] * std::exp(-time / p[2]);
        t.add(k, v);
    }
    return oneShot("impact_metal", t, 0.55f);
}

// Three layers: a dull noise thud, a 95 Hz tone for body and a slap that is gone within a few
// hundredths of a second. The thud's factor of 3 makes up for the level its low cutoff takes from
// the noise.
Clip impactFlesh() {
    Track t(toSamples(0.25), false);
    Noise noise(53);
    LowPass thudLp(500.0f), slapLp(2200.0f);
    for (int k = 0; k < t.length(); ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        t.add(k, thudLp(noise.next()) * 3.0f * std::exp(-time / 0.05f) +
                     std::sin(2.0f * pi * 95.0f * time) * std::exp(-time / 0.06f) * 0.7f +
                     slapLp(noise.next()) * std::exp(-time / 0.008f) * 0.5f);
    }
    return oneShot("impact_flesh", t, 0.6f);
}

// Heel then toe on packed earth: two soft bursts of band-limited noise.
Clip step(const char* name, std::uint32_t seed, float toeDelay, float brightness) {
    Track t(toSamples(0.24), false);
    Noise noise(seed);
    LowPass lp(brightness);
    HighPass hp(140.0f);
    const int toe = toSamples(toeDelay);
    for (int k = 0; k < t.length(); ++k) {
        const float time = static_cast<float>(k) / sampleRate;
        const float heel = std::exp(-time / 0.022f);
        // The toe's envelope starts at its own time with 0.6 of the heel's level. For step1 that
        // is at 45 ms, when the heel has fallen to about 0.13.
        const float toeEnv = k >= toe ? 0.6f * std::exp(-(time - toeDelay) / 0.035f) : 0.0f;
        const float attack = std::min(1.0f, time / 0.003f);
        t.add(k, hp(lp(noise.next())) * (heel + toeEnv) * attack +
                     std::sin(2.0f * pi * 80.0f * time) * std::exp(-time / 0.03f) * 0.15f);
    }
    return oneShot(name, t, 0.4f);
}

// Wind: noise through a slowly sweeping low-pass, swelling and easing. Every slow
// movement completes whole cycles in the loop, so the seam cannot be heard.
std::vector<float> windBed(int length, std::uint32_t seed, float lowHz, float highHz) {
    Noise noise(seed);
    // Half a second beyond the loop gives loopCrossfade() material to blend across the seam.
    const int extra = toSamples(0.5);
    std::vector<float> raw(static_cast<std::size_t>(length + extra));
    float y1 = 0.0f, y2 = 0.0f, a = 0.0f;
    for (int k = 0; k < length + extra; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(length);  // loop phase
        // The sweep is slow: its filter coefficient needs refreshing only now and then.
        if (k % 32 == 0) {
            // The two sines add at most 0.5 either way, so sweep stays within 0 to 1 and the
            // cutoff between lowHz and highHz.
            const float sweep =
                0.5f + 0.3f * std::sin(2.0f * pi * u) + 0.2f * std::sin(2.0f * pi * 3.0f * u + 1.3f);
            a = 1.0f - std::exp(-2.0f * pi * (lowHz + (highHz - lowHz) * sweep) / sampleRate);
        }
        // Two one-pole low-passes in series cut the highs more steeply than one. Their state
        // carries over when the coefficient changes, so the sweep makes no jumps.
        y1 += a * (noise.next() - y1);
        y2 += a * (y1 - y2);
        // Swells twice a loop, between 0.10 and 1.00, so the wind never falls silent.
        const float swell = 0.55f + 0.45f * std::sin(2.0f * pi * 2.0f * u + 0.4f);
        raw[static_cast<std::size_t>(k)] = y2 * swell;
    }
    return loopCrossfade(raw, length);
}

Clip ambientWind() {
    auto s = windBed(toSamples(8.0), 71, 250.0f, 1100.0f);
    normalize(s, 0.35f);
    return make("ambient_wind", std::move(s));
}

// A still night: a low breeze under two crickets chirping at their own pace.
Clip ambientNight() {
    const int n = toSamples(8.0);
    Track t(n, true);
    {
        auto bed = windBed(n, 83, 150.0f, 450.0f);
        // The bed gets a known peak before the crickets are added, which fixes the balance between
        // them; the last normalize scales both together.
        normalize(bed, 0.5f);
        for (int k = 0; k < n; ++k) t.add(k, bed[static_cast<std::size_t>(k)]);
    }
    Noise choose(97);
    const float crickets[][3] = {{4400.0f, 0.85f, 1.0f}, {4950.0f, 1.3f, 0.6f}};  // pitch, mean gap, level
    for (const auto& c : crickets) {
        // The first cricket chirps again after 0.85 s times 0.75 to 1.25, so 0.64 to 1.06 s.
        // Stopping at 7.8 s leaves room for a whole chirp: four pulses take 3 * 0.048 + 0.022 =
        // 0.166 s.
        for (double at = choose.uniform() * 0.5; at < 8.0 - 0.2;
             at += c[1] * (0.75 + 0.5 * choose.uniform())) {
            const int pulses = 3 + static_cast<int>(choose.uniform() * 2.0f);
            for (int p = 0; p < pulses; ++p) {
                const long long start = toSamples(at + 0.048 * p);
                const int len = toSamples(0.022);
                for (int k = 0; k < len; ++k) {
                    // Squared below, this half sine brings each pulse up from zero and back, so
                    // the short bursts do not click.
                    const float w = std::sin(pi * static_cast<float>(k) / static_cast<float>(len));
                    const float time = static_cast<float>(k) / sampleRate;
                    t.add(start + k, std::sin(2.0f * pi * c[0] * time) * w * w * 0.35f * c[2]);
                }
            }
        }
    }
    auto s = t.take();
    normalize(s, 0.3f);
    return make("ambient_night", std::move(s));
}

// One bar of harmony. The bass takes the root, the pad plays the tones as written, and the plucked
// part plays them an octave or more higher.
struct Chord {
    int root;      // MIDI note of the bass
    int tones[3];  // MIDI notes of the chord in the middle register
};

// Calm menu loop: A minor, 120 beats a minute, four bars of pad, plucked arpeggio and bass.
Clip musicMenu() {
    // The track's length and the note starts are all built from this whole number of samples, so
    // the notes and the loop's end share one grid. Sixteen beats make 8 s.
    const int beat = toSamples(0.5);
    const int bars = 4;
    Track t(beat * 4 * bars, true);
    Noise noise(101);
    // A minor, F, C and G. The tones are laid out so that each voice stays or moves by at most two
    // semitones, also from the last bar back to the first.
    const Chord chords[bars] = {
        {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[bar];
        const long long at = static_cast<long long>(bar) * 4 * beat;
        for (int tone : c.tones) pad(t, at, midiHz(tone), 4.0f * 0.5f, 0.10f);
        for (int half = 0; half < 2; ++half) bass(t, at + half * 2 * beat, midiHz(c.root), 0.9f, 0.22f);
        // The three tones an octave up and the first one two octaves up; arp indexes these, so its
        // entries must stay within 0 to 3. The first bar opens with 69, 72, 76, 81.
        const int up[4] = {c.tones[0] + 12, c.tones[1] + 12, c.tones[2] + 12, c.tones[0] + 24};
        // e * beat is multiplied before it is halved, so an odd beat length costs half a sample at
        // most and the error does not build up.
        for (int e = 0; e < 8; ++e)
            pluck(t, at + e * beat / 2, midiHz(up[arp[e]]), 0.45f, e % 2 ? 0.16f : 0.22f, noise);
    }
    auto s = t.take();
    normalize(s, 0.6f);
    return make("music_menu", std::move(s));
}

// Battle loop: D minor, 126 beats a minute, driving drums and bass under an ostinato.
Clip musicBattle() {
    // About 0.476 s, so the sixteen beats last roughly 7.6 s.
    const int beat = toSamples(60.0 / 126.0);
    const int bars = 4;
    Track t(beat * 4 * bars, true);
    // Drums and plucks have separate generators, so editing one part leaves the noise of the other
    // as it was.
    Noise noise(113), drums(127);
    // D minor, B flat, C and A major, whose C sharp leads back to D when the loop starts again.
    const Chord chords[bars] = {
        {38, {62, 65, 69}}, {34, {62, 65, 70}}, {36, {60, 64, 67}}, {33, {61, 64, 69}}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[bar];
        const long long at = static_cast<long long>(bar) * 4 * beat;
        for (int tone : c.tones) pad(t, at, midiHz(tone), 4.0f * 60.0f / 126.0f, 0.05f);
        for (int b = 0; b < 4; ++b) {
            const long long on = at + b * beat;
            kick(t, on, 0.55f);
            // The snare falls on the second and fourth beats, over a kick on each beat and a hat
            // halfway to the next.
            if (b % 2 == 1) snare(t, on, 0.28f, drums);
            hat(t, on + beat / 2, 0.07f, drums);
        }
        for (int e = 0; e < 8; ++e) {
            // Eighth notes that alternate between the root and its octave: 38, 50, 38, 50 in the
            // first bar.
            const int note = c.root + (e % 2 ? 12 : 0);
            bass(t, at + e * beat / 2, midiHz(note), 0.2f, 0.2f);
        }
        // Indexes the three chord tones directly, so no entry may exceed 2. The first bar opens
        // with 81, 77, 74, 77.
        const int figure[8] = {2, 1, 0, 1, 2, 1, 0, 2};
        for (int e = 0; e < 8; ++e)
            pluck(t, at + e * beat / 2, midiHz(c.tones[figure[e]] + 12), 0.22f, 0.14f, noise);
    }
    auto s = t.take();
    normalize(s, 0.7f);
    return make("music_battle", std::move(s));
}

}  // namespace

// Lists the clips that are loops. It is kept by hand, so a new loop has to be entered here and in
// gameSoundRecipes() with the same spelling.
const std::vector<std::string>& gameLoopNames() {
    static const std::vector<std::string> names{"ambient_wind",   "ambient_night", "ambient_birds",
                                                "ambient_stream", "ambient_storm", "music_menu",
                                                "music_battle"};
    return names;
}

// The shot tables are static because the lambdas below refer to them without a capture and run
// after this function has returned.
const std::vector<NamedClipRecipe>& gameSoundRecipes() {
    //          name            seed  len   crack         thump                     tail echo peak
    static const Shot rifle{"shot_rifle", 11,      0.40f, 4200.0f, 0.030f, 160.0f, 55.0f, 0.06f,
                            1.0f,         1200.0f, 0.12f, 0.5f,    0.0f,   0.0f,   0.85f};
    static const Shot shotgun{"shot_shotgun", 13,     0.65f, 2600.0f, 0.050f, 120.0f, 45.0f, 0.09f,
                              1.3f,           900.0f, 0.22f, 0.7f,    0.0f,   0.0f,   0.9f};
    static const Shot sniper{"shot_sniper", 17,      1.00f, 6000.0f, 0.022f, 150.0f, 50.0f, 0.07f,
                             1.1f,          1000.0f, 0.18f, 0.5f,    0.16f,  0.35f,  0.85f};
    // The player's other guns, each known by ear: the pistol's short snap, the carbine's
    // bright crack, the machine gun's heavy thump, the auto shotgun's tighter boom.
    static const Shot pistol{"shot_pistol", 31,      0.30f, 5200.0f, 0.020f, 190.0f, 70.0f, 0.04f,
                             0.7f,          1500.0f, 0.08f, 0.4f,    0.0f,   0.0f,   0.8f};
    static const Shot carbine{"shot_carbine", 37,      0.35f, 5000.0f, 0.025f, 175.0f, 60.0f, 0.05f,
                              0.85f,          1400.0f, 0.10f, 0.45f,   0.0f,   0.0f,   0.82f};
    static const Shot machineGun{"shot_lmg", 41,      0.45f, 3400.0f, 0.035f, 140.0f, 48.0f, 0.07f,
                                 1.2f,       1000.0f, 0.14f, 0.6f,    0.0f,   0.0f,   0.88f};
    static const Shot autoShotgun{"shot_shotgun_auto",
                                  43,
                                  0.50f,
                                  3000.0f,
                                  0.040f,
                                  135.0f,
                                  50.0f,
                                  0.07f,
                                  1.2f,
                                  1000.0f,
                                  0.16f,
                                  0.6f,
                                  0.0f,
                                  0.0f,
                                  0.88f};
    static const Shot enemy{"shot_enemy", 19,     0.45f, 2200.0f, 0.035f, 130.0f, 55.0f, 0.05f,
                            0.7f,         800.0f, 0.14f, 0.6f,    0.11f,  0.25f,  0.55f};
    // A shot's name stands both here and in its table, and a tick's or step's both here and in its
    // call. Change them together, or the clip's name will differ from its recipe's.
    static const std::vector<NamedClipRecipe> recipes{
        {"click", click},
        {"bonus", bonus},
        {"hit_tick", [] { return tick("hit_tick", 1800.0f, 0.012f, 0.0f); }},
        {"hit_head", [] { return tick("hit_head", 2600.0f, 0.03f, 0.0f); }},
        {"kill_confirm", [] { return tick("kill_confirm", 880.0f, 0.04f, 1320.0f); }},
        {"shot_rifle", [] { return shot(rifle); }},
        {"shot_shotgun", [] { return shot(shotgun); }},
        {"shot_sniper", [] { return shot(sniper); }},
        {"shot_enemy", [] { return shot(enemy); }},
        {"shot_pistol", [] { return shot(pistol); }},
        {"shot_carbine", [] { return shot(carbine); }},
        {"shot_lmg", [] { return shot(machineGun); }},
        {"shot_shotgun_auto", [] { return shot(autoShotgun); }},
        {"impact_metal", impactMetal},
        {"impact_flesh", impactFlesh},
        {"step1", [] { return step("step1", 23, 0.045f, 1400.0f); }},
        {"step2", [] { return step("step2", 29, 0.055f, 1150.0f); }},
        {"ambient_wind", ambientWind},
        {"ambient_night", ambientNight},
        {"ambient_birds", ambientBirds},
        {"ambient_stream", ambientStream},
        {"ambient_storm", ambientStorm},
        {"music_menu", musicMenu},
        {"music_battle", musicBattle},
    };
    return recipes;
}

// Renders the whole table in order, so the caller waits for all the synthesis and holds all the
// samples at once.
std::vector<Clip> synthesiseGameSounds() {
    std::vector<Clip> clips;
    for (const auto& r : gameSoundRecipes()) clips.push_back(r.make());
    return clips;
}

// Passes on the recipes, not finished clips; no sound is rendered in this function itself.
void registerGameSounds(engine::Audio& audio) {
    audio.registerRecipes(gameSoundRecipes());
}

}  // namespace ridgeline

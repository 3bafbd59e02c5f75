#pragma once
// CPU particles. The system advances by the scaled frame time in update(); advance() steps
// it by any amount (a paused game can keep an effect alive on real time).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine::render {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color{1.0f};  // current colour (start colour times colour over life)
    Color startColor{1.0f};
};

struct ColorKey {
    float time;  // 0..1 of the particle's life
    Color color;
};

struct Burst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

class ParticleSystem : public Component {
public:
    // Emission.
    bool playOnStart = true;
    bool looping = true;
    float duration = 5.0f;       // length of one cycle
    float rateOverTime = 10.0f;  // particles per second while playing
    std::vector<Burst> bursts;
    int maxParticles = 1000;

    // Each particle.
    float startLifetime = 2.0f;
    float lifetimeVariation = 0.0f;  // +- fraction of startLifetime
    float startSpeed = 5.0f;
    float speedVariation = 0.0f;  // +- fraction of startSpeed
    float startSize = 0.3f;
    float endSizeFactor = 1.0f;  // size at the end of life relative to the start
    Color startColor{1.0f};
    std::vector<ColorKey> colorOverLife;  // empty: constant
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float gravityModifier = 0.0f;  // multiplies gravity
    float drag = 0.0f;             // fraction of speed lost per second
    // Emission cone around the object's local +Y, full angle in degrees; 0 a straight jet.
    float coneAngle = 25.0f;
    float emitRadius = 0.0f;  // emission disc radius
    bool simulateInWorldSpace = true;
    std::uint32_t seed = 1;

    MaterialPtr material;  // "particle" shader; null uses a soft white dot
    // Stepped only through advance() by its owner (an effect on real time), not by update().
    bool manualAdvance = false;

    void play();
    // Stops emitting; live particles finish unless `clear`.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void emit(int count);

    // Steps the simulation by `dt` seconds (split into short steps), without restarting.
    // With `withChildren`, child objects' particle systems advance too.
    void advance(float dt, bool withChildren = false);

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle

    void start() override;
    void update() override;
    void describe(Describer& d) override;

private:
    void step(float dt);
    void spawn(int count);
    Color colorAt(float t) const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool seeded_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    float fractionDebt_ = 0.0f;
    std::size_t nextBurst_ = 0;
    // A few bytes and a few instructions per number: a blast starts hundreds of effects in
    // one frame (a std::mt19937 is 5 KB to fill and seed, for each of them).
    struct Random {
        std::uint64_t state = 0x853c49e6748fea9bull;
        void seed(std::uint32_t s);
        float unit();  // [0, 1)
    };
    Random rng_;
};

}  // namespace engine::render

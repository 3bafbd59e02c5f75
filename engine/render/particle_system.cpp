#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine::render {

namespace {
// Long steps are split so that emission, gravity and drag integrate the same way
// whether an effect advances in one call or frame by frame.
constexpr float maxStep = 1.0f / 30.0f;
}  // namespace

// PCG32 (XSH RR): statistically sound for scattering particles, and cheap.
void ParticleSystem::Random::seed(std::uint32_t s) {
    state = 0;
    unit();
    state += 0x853c49e6748fea9bull + s;
    unit();
}

float ParticleSystem::Random::unit() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    const std::uint32_t r = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    return static_cast<float>(r >> 8) * (1.0f / 16777216.0f);  // 24 bits: below 1 exactly
}

void ParticleSystem::play() {
    if (!seeded_) {
        rng_.seed(seed);
        seeded_ = true;
    }
    if (!playing_) {
        playing_ = true;
        time_ = 0.0f;
        emitDebt_ = 0.0f;
        nextBurst_ = 0;
    }
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::start() {
    if (playOnStart && !playing_) play();
}

void ParticleSystem::update() {
    if (!manualAdvance) advance(clock().deltaTime());
}

void ParticleSystem::emit(int count) {
    if (!seeded_) {
        rng_.seed(seed);
        seeded_ = true;
    }
    spawn(count);
}

void ParticleSystem::advance(float dt, bool withChildren) {
    // Advanced before its start step (as an effect driven on real time may be): it plays as it would have.
    if (!seeded_ && playOnStart) play();
    if (std::isfinite(dt) && dt > 0.0f) {
        float left = dt;
        while (left > 0.0f) {
            float h = std::min(left, maxStep);
            step(h);
            left -= h;
        }
    }
    if (withChildren)
        for (Object* child : object().children()) {
            std::vector<ParticleSystem*> systems;
            child->getComponentsInChildren(systems);
            for (auto* s : systems) s->advance(dt, false);
        }
}

void ParticleSystem::step(float dt) {
    // Age and move the living first, so particles born in this step start at age 0.
    const Vec3 g = gravity * gravityModifier;
    const float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (playing_) {
        auto byTime = [](const Burst& a, const Burst& b) { return a.time < b.time; };
        if (!std::is_sorted(bursts.begin(), bursts.end(), byTime))
            std::sort(bursts.begin(), bursts.end(), byTime);
        float remaining = dt;
        while (remaining > 0.0f && playing_) {
            const float cycle = std::max(duration, 1e-3f);
            const float until = std::min(time_ + remaining, cycle);
            const float span = until - time_;
            // Bursts due in [time_, until): one at time 0 fires in the first step of a cycle.
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < until)
                spawn(bursts[nextBurst_++].count);
            emitDebt_ += std::max(rateOverTime, 0.0f) * span;
            // The small allowance keeps rounding from delaying a particle that is due.
            const int n = static_cast<int>(emitDebt_ + 1e-4f);
            emitDebt_ -= static_cast<float>(n);
            spawn(n);
            time_ = until;
            remaining -= span;
            if (time_ >= cycle) {
                if (looping) {
                    time_ = 0.0f;
                    nextBurst_ = 0;
                } else {
                    playing_ = false;
                }
            } else if (span <= 0.0f) {
                break;
            }
        }
    }

    for (auto& p : particles_) {
        float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        p.color = p.startColor * colorAt(life);
        p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * life);
    }
}

void ParticleSystem::spawn(int count) {
    if (count <= 0) return;
    // A lower quality level emits a share of each effect; the carry keeps small bursts from
    // always rounding to nothing.
    const float fraction = std::clamp(engine().quality().particleFraction, 0.0f, 1.0f);
    if (fraction < 1.0f) {
        fractionDebt_ += static_cast<float>(count) * fraction;
        count = static_cast<int>(fractionDebt_);
        fractionDebt_ -= static_cast<float>(count);
        if (count <= 0) return;
    }
    count = std::min(count, std::max(maxParticles, 0) - particleCount());
    if (count <= 0) return;
    const Mat4 world = object().worldMatrix();
    const Quat rot = object().worldRotation();
    const float half = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)) * 0.5f;
    const float cosMax = std::cos(half);
    const Color bornColor = startColor * colorAt(0.0f);
    for (int i = 0; i < count; ++i) {
        // Direction uniformly inside the cone around +Y.
        float cz = cosMax + (1.0f - cosMax) * rng_.unit();
        float phi = rng_.unit() * 6.2831853f;
        float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        Vec3 dir(std::cos(phi) * sz, cz, std::sin(phi) * sz);
        float r = emitRadius * std::sqrt(rng_.unit());
        float a = rng_.unit() * 6.2831853f;
        Vec3 local(std::cos(a) * r, 0.0f, std::sin(a) * r);
        Particle p;
        float speed = startSpeed * (1.0f + speedVariation * (rng_.unit() * 2.0f - 1.0f));
        p.lifetime =
            std::max(0.01f, startLifetime * (1.0f + lifetimeVariation * (rng_.unit() * 2.0f - 1.0f)));
        if (simulateInWorldSpace) {
            p.position = Vec3(world * Vec4(local, 1.0f));
            p.velocity = rot * dir * speed;
        } else {
            p.position = local;
            p.velocity = dir * speed;
        }
        p.startColor = startColor;
        p.color = bornColor;
        p.size = startSize;
        particles_.push_back(p);
    }
}

Color ParticleSystem::colorAt(float t) const {
    if (colorOverLife.empty()) return Color(1.0f);
    if (t <= colorOverLife.front().time) return colorOverLife.front().color;
    for (std::size_t i = 1; i < colorOverLife.size(); ++i) {
        const auto& a = colorOverLife[i - 1];
        const auto& b = colorOverLife[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.color + (b.color - a.color) * f;
        }
    }
    return colorOverLife.back().color;
}

void ParticleSystem::describe(Describer& d) {
    d.field("playing", playing_).field("particles", particleCount()).field("time", time_);
}

}  // namespace engine::render

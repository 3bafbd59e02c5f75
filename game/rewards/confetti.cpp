/*
 * Each showing draws new random velocities in enabled(), and update() moves the pieces and writes
 * their rectangles back. motion_ matches pieces by index, so an empty reference still gets an
 * entry.
 */
#include "game/rewards/confetti.h"

#include <cmath>

#include "engine/base/clock.h"

namespace ridgeline {

void Confetti::enabled() {
    motion_.clear();
    std::uniform_real_distribution<float> direction(0.0f, 6.2831853f), strength(0.35f, 1.0f);
    for (const auto& ref : pieces) {
        Motion m;
        if (auto* r = ref.get()) m.size = r->offsetMax - r->offsetMin;
        const float a = direction(rng_), s = speed * strength(rng_);
        m.position = {0.0f, 0.0f};
        // Positive y is down, as gravity adds to it, so the subtracted share (217 at speed 620)
        // throws the burst upward.
        m.velocity = {s * std::cos(a), s * std::sin(a) - speed * 0.35f};
        motion_.push_back(m);
    }
    update();
}

void Confetti::update() {
    const float dt = clock().deltaTime();
    for (std::size_t i = 0; i < pieces.size() && i < motion_.size(); ++i) {
        Motion& m = motion_[i];
        m.velocity.y += gravity * dt;
        m.position += m.velocity * dt;
        if (auto* r = pieces[i].get()) {
            r->anchorMin = r->anchorMax = {0.5f, 0.5f};
            r->offsetMin = m.position - m.size * 0.5f;
            r->offsetMax = m.position + m.size * 0.5f;
        }
    }
}

}  // namespace ridgeline

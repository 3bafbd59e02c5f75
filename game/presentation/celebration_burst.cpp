/*
 * Builds small image objects once and places them from a formula of start velocity and time shown.
 * Showing the root runs enabled(), which sets the time back to zero; each update() then adds the
 * frame time and places the pieces anew. As the time is the one thing that changes, the same
 * pieces serve for each showing.
 */
#include "game/presentation/celebration_burst.h"

#include <cmath>
#include <random>

#include "engine/base/clock.h"
#include "engine/core/object.h"

namespace ridgeline {

namespace palette = style::palette;

void CelebrationBurst::enabled() {
    elapsed = 0.0f;
    // Placed at once, so a new showing does not begin with the pieces where the last one left
    // them.
    place();
}

void CelebrationBurst::update() {
    elapsed += clock().deltaTime();
    place();
}

void CelebrationBurst::place() {
    for (const Piece& p : pieces) {
        engine::ui::Rect* r = p.rect.get();
        if (!r) continue;
        // Y grows downwards, so a negative velocity rises and gravity is positive. At -500 a piece
        // peaks after 500 / 900 = 0.56 s, about 139 units above the middle.
        const engine::Vec2 at{p.velocity.x * elapsed,
                              p.velocity.y * elapsed + 0.5f * gravity * elapsed * elapsed};
        r->offsetMin = {at.x - p.size * 0.5f, at.y - p.size * 0.5f};
        r->offsetMax = {at.x + p.size * 0.5f, at.y + p.size * 0.5f};
    }
}

CelebrationBurst& buildCelebrationBurst(engine::Scene& scene, engine::Object& parent,
                                        const engine::ui::style::Place& place, int count, unsigned seed) {
    engine::Object& root = style::node(scene, parent, "Celebration", place);
    CelebrationBurst& burst = root.addComponent<CelebrationBurst>();
    const engine::Color colors[] = {palette::accent,
                                    palette::accentLight,
                                    palette::oliveLight,
                                    palette::text,
                                    engine::Color(0.85f, 0.33f, 0.25f, 1.0f),
                                    engine::Color(0.35f, 0.65f, 0.85f, 1.0f)};
    // The same seed and count give the same burst with a given standard library.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), speed(260.0f, 720.0f), size(8.0f, 18.0f);
    for (int i = 0; i < count; ++i) {
        engine::Object& o = scene.createObject("Piece", &root);
        auto& r = o.addComponent<engine::ui::Rect>();
        r.anchorMin = r.anchorMax = {0.5f, 0.5f};
        auto& img = o.addComponent<engine::ui::Image>();
        img.color = colors[static_cast<std::size_t>(i) % std::size(colors)];
        img.raycastTarget = false;
        const float a = angle(random), v = speed(random), s = size(random);
        // A radius of half the size turns every third piece into a disc; the others are squares
        // with slightly rounded corners.
        img.cornerRadius = (i % 3 == 0) ? s * 0.5f : 2.0f;
        // Mostly upwards, so the pieces rise and fall back across the panel.
        burst.pieces.push_back({&r, {std::cos(a) * v, -std::abs(std::sin(a)) * v - 200.0f}, s});
    }
    root.setActive(false);
    return burst;
}

}  // namespace ridgeline

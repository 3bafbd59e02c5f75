#include "game/rewards/wheel_face.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/object.h"
#include "game/rewards/spin_wheel.h"

namespace ridgeline {

namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
}  // namespace

float WheelFace::sectorCentre(int k, int count, float wheelAngle) {
    if (count <= 0) return 0.0f;
    return wrap360(wheelAngle - static_cast<float>(k) * 360.0f / static_cast<float>(count));
}

void WheelFace::lateUpdate() {
    const SpinWheel* w = wheel.get();
    if (!w) return;
    const int count = static_cast<int>(w->prize.size());
    if (count <= 0) return;
    const float angle = w->wheelAngle();
    const float span = 360.0f / static_cast<float>(count);

    // Start of each sector (clockwise from the top), in order round the wheel.
    std::vector<float> starts(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        starts[static_cast<std::size_t>(k)] = wrap360(sectorCentre(k, count, angle) - span * 0.5f);
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return starts[static_cast<std::size_t>(a)] < starts[static_cast<std::size_t>(b)];
    });

    auto colorOf = [&](int sector) {
        if (sectorColors.empty()) return engine::Color(1.0f);
        return sectorColors[static_cast<std::size_t>(sector) % sectorColors.size()];
    };
    // Painter's order: the whole disc in the colour of the sector that wraps past the top,
    // then ever smaller fills from the top, each in the colour of the sector before a start.
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < wedges.size(); ++i) {
        engine::ui::Image* img = wedges[i].get();
        if (!img) continue;
        img->fillMethod = engine::ui::FillMethod::Radial360;
        img->fillOrigin = 0;
        if (i == 0) {
            img->fillAmount = 1.0f;
            img->color = colorOf(order[n - 1]);
        } else if (i <= n) {
            const std::size_t j = n - i;  // the start this fill ends at, from the last to the first
            img->fillAmount = starts[static_cast<std::size_t>(order[j])] / 360.0f;
            img->color = colorOf(j == 0 ? order[n - 1] : order[j - 1]);
        } else {
            img->fillAmount = 0.0f;
        }
    }

    for (int k = 0; k < count && k < static_cast<int>(sectorLabels.size()); ++k) {
        engine::Object* label = sectorLabels[static_cast<std::size_t>(k)].get();
        if (!label) continue;
        auto* rect = label->getComponent<engine::ui::Rect>();
        if (!rect) continue;
        const float a = glm::radians(sectorCentre(k, count, angle));
        const engine::Vec2 size = rect->offsetMax - rect->offsetMin;
        const engine::Vec2 centre{labelRadius * std::sin(a), -labelRadius * std::cos(a)};
        // Anchored at the middle of the wheel.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->offsetMin = centre - size * 0.5f;
        rect->offsetMax = centre + size * 0.5f;
    }
}

}  // namespace ridgeline

#include "engine/physics/height_field_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/object.h"

namespace engine::physics {

namespace {
// Bullet reads a field's heights in place and never copies them, so the shape owns them;
// the store is a base of its own so that it is filled before Bullet's part is built.
struct HeightStore {
    std::vector<float> heights;
};

class OwnedHeightField : private HeightStore, public btHeightfieldTerrainShape {
public:
    OwnedHeightField(std::vector<float> h, int columns, int rows, float minH, float maxH)
        : HeightStore{std::move(h)},
          btHeightfieldTerrainShape(columns, rows, heights.data(), minH, maxH, 1, false) {}
};

struct HeightRange {
    float low, high;
};

HeightRange rangeOf(const std::vector<float>& scaled) {
    auto [lo, hi] = std::minmax_element(scaled.begin(), scaled.end());
    return {*lo, std::max(*hi, *lo + 0.001f)};
}

std::vector<float> scaledHeights(const std::vector<float>& heights, float scaleY) {
    std::vector<float> scaled(heights);
    for (float& h : scaled) h *= scaleY;
    return scaled;
}
}  // namespace

bool HeightFieldCollider::valid(std::string* why) const {
    auto fail = [&](std::string m) {
        if (why) *why = std::move(m);
        return false;
    };
    if (columns < 2 || rows < 2) return fail("a height field needs at least 2 x 2 samples");
    if (heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return fail("a height field of " + std::to_string(columns) + " x " + std::to_string(rows) +
                    " needs " + std::to_string(columns * rows) + " heights, not " +
                    std::to_string(heights.size()));
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return fail("a height field needs a positive size");
    for (float h : heights)
        if (!std::isfinite(h)) return fail("a height field has a height that is not a number");
    return true;
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::makeShape(const Vec3& scale) const {
    std::string why;
    if (!valid(&why)) {
        log().error("HeightFieldCollider on '" + object().name() + "': " + why +
                    "; it stays out of the world");
        return nullptr;
    }
    std::vector<float> scaled = scaledHeights(heights, scale.y);
    const HeightRange range = rangeOf(scaled);
    Vec2 cell(size.x * std::fabs(scale.x) / static_cast<float>(columns - 1),
              size.y * std::fabs(scale.z) / static_cast<float>(rows - 1));
    auto field = std::make_unique<OwnedHeightField>(std::move(scaled), columns, rows, range.low, range.high);
    field->setLocalScaling(btVector3(cell.x, 1.0f, cell.y));
    return field;
}

Vec3 HeightFieldCollider::shapeOffset(const Vec3& scale) const {
    // Bullet centres a height field on the middle of its height range; this puts the
    // grid's heights back at the object's origin.
    if (!valid()) return Vec3(0.0f);
    const HeightRange range = rangeOf(scaledHeights(heights, scale.y));
    return Vec3(0.0f, (range.low + range.high) * 0.5f, 0.0f);
}

}  // namespace engine::physics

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
// Bullet centres a height field on the middle of its height range; this puts the grid's
// heights back at the object's origin.
class CentredHeightField : public btCompoundShape {
public:
    CentredHeightField(std::vector<float> heights, int columns, int rows, Vec2 cell, float minH, float maxH)
        : btCompoundShape(false, 1), heights_(std::move(heights)) {
        field_ =
            std::make_unique<btHeightfieldTerrainShape>(columns, rows, heights_.data(), minH, maxH, 1, false);
        field_->setLocalScaling(btVector3(cell.x, 1.0f, cell.y));
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(0, (minH + maxH) * 0.5f, 0));
        addChildShape(t, field_.get());
    }

private:
    std::vector<float> heights_;
    std::unique_ptr<btHeightfieldTerrainShape> field_;
};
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
    std::vector<float> scaled(heights);
    for (float& h : scaled) h *= scale.y;
    auto [lo, hi] = std::minmax_element(scaled.begin(), scaled.end());
    float minH = *lo, maxH = std::max(*hi, *lo + 0.001f);
    Vec2 cell(size.x * std::fabs(scale.x) / static_cast<float>(columns - 1),
              size.y * std::fabs(scale.z) / static_cast<float>(rows - 1));
    return std::make_unique<CentredHeightField>(std::move(scaled), columns, rows, cell, minH, maxH);
}

}  // namespace engine::physics

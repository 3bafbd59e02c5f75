#include "engine/physics/height_field_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "engine/base/log.h"
#include "engine/core/object.h"

namespace engine::physics {

namespace {
// How far under its lowest point the ground still catches what is below it: deeper than any
// body sinks in one step, shallow enough that the field's bounds stay those of the ground.
constexpr float solidDepth = 2.0f;

// Bullet reads a field's heights in place and never copies them, so the shape owns them;
// the store is a base of its own so that it is filled before Bullet's part is built.
struct HeightStore {
    std::vector<float> heights;
};

class OwnedHeightField : private HeightStore, public btHeightfieldTerrainShape {
public:
    OwnedHeightField(std::vector<float> h, int columns, int rows, float minH, float maxH)
        : HeightStore{std::move(h)},
          btHeightfieldTerrainShape(columns, rows, heights.data(), minH, maxH, 1, false),
          columns_(columns),
          rows_(rows),
          low_(minH),
          high_(maxH) {}

    bool raycast(const Vec3& from, const Vec3& to, float& fraction, Vec3& normal) const;
    // The highest grid corner of the cells under lo..hi across the ground (shape frame; y is
    // not looked at), or -infinity off the grid; false over too many cells to be worth it.
    bool highestUnder(const Vec3& lo, const Vec3& hi, float& top) const;

    // The ground is solid under its surface: its bounds reach down below the lowest point, so
    // that a piece pushed under it still meets it and is pushed back up.
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        btHeightfieldTerrainShape::getAabb(t, aabbMin, aabbMax);
        btTransform below = t;
        below.setOrigin(t.getOrigin() - t.getBasis().getColumn(1) * btScalar(solidDepth));
        btVector3 lowMin, lowMax;
        btHeightfieldTerrainShape::getAabb(below, lowMin, lowMax);
        aabbMin.setMin(lowMin);
        aabbMax.setMax(lowMax);
    }

private:
    // A grid corner in the shape's frame, exactly where Bullet puts it.
    Vec3 corner(int x, int z) const {
        const float h = heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) +
                                static_cast<std::size_t>(x)];
        const btVector3& s = getLocalScaling();
        return {(static_cast<float>(x) - 0.5f * static_cast<float>(columns_ - 1)) * s.x(),
                h - 0.5f * (low_ + high_),
                (static_cast<float>(z) - 0.5f * static_cast<float>(rows_ - 1)) * s.z()};
    }

    int columns_, rows_;
    float low_, high_;
};

// Moller-Trumbore, both faces: the segment parameter of the crossing, or a negative value.
float crossing(const Vec3& origin, const Vec3& delta, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = glm::cross(delta, e2);
    const float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-12f) return -1.0f;
    const float inv = 1.0f / det;
    const Vec3 s = origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(delta, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    const float t = glm::dot(e2, q) * inv;
    return t >= 0.0f && t <= 1.0f ? t : -1.0f;
}

bool OwnedHeightField::raycast(const Vec3& from, const Vec3& to, float& fraction, Vec3& normal) const {
    const btVector3& scaling = getLocalScaling();
    const float cellX = scaling.x(), cellZ = scaling.z();
    if (!(cellX > 0.0f) || !(cellZ > 0.0f)) return false;
    const Vec3 delta = to - from;
    // The segment in grid units, clipped to the grid and to the shape's height range.
    const float halfX = 0.5f * static_cast<float>(columns_ - 1), halfZ = 0.5f * static_cast<float>(rows_ - 1);
    const Vec3 g0{from.x / cellX + halfX, from.y, from.z / cellZ + halfZ};
    const Vec3 gd{delta.x / cellX, delta.y, delta.z / cellZ};
    const float bottom = low_ - 0.5f * (low_ + high_), top = high_ - 0.5f * (low_ + high_);
    float t0 = 0.0f, t1 = 1.0f;
    auto clip = [&](float start, float d, float lo, float hi) {
        if (std::fabs(d) < 1e-12f) return start >= lo && start <= hi;
        float a = (lo - start) / d, b = (hi - start) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    };
    if (!clip(g0.x, gd.x, 0.0f, static_cast<float>(columns_ - 1)) ||
        !clip(g0.z, gd.z, 0.0f, static_cast<float>(rows_ - 1)) || !clip(g0.y, gd.y, bottom, top))
        return false;

    // 2D DDA over the cells the clipped segment crosses, nearest first.
    const int lastX = columns_ - 2, lastZ = rows_ - 2;
    auto cellOf = [](float g, int last) { return std::clamp(static_cast<int>(std::floor(g)), 0, last); };
    int cx = cellOf(g0.x + gd.x * t0, lastX), cz = cellOf(g0.z + gd.z * t0, lastZ);
    const int stepX = gd.x > 0.0f ? 1 : -1, stepZ = gd.z > 0.0f ? 1 : -1;
    auto firstBoundary = [](float g0c, float d, int cell, int step) {
        if (std::fabs(d) < 1e-12f) return std::numeric_limits<float>::infinity();
        const float edge = static_cast<float>(step > 0 ? cell + 1 : cell);
        return (edge - g0c) / d;
    };
    float nextX = firstBoundary(g0.x, gd.x, cx, stepX), nextZ = firstBoundary(g0.z, gd.z, cz, stepZ);
    const float strideX =
        std::fabs(gd.x) < 1e-12f ? std::numeric_limits<float>::infinity() : 1.0f / std::fabs(gd.x);
    const float strideZ =
        std::fabs(gd.z) < 1e-12f ? std::numeric_limits<float>::infinity() : 1.0f / std::fabs(gd.z);
    float enter = t0;
    for (;;) {
        const float leave = std::min({nextX, nextZ, t1});
        const Vec3 a = corner(cx, cz), b = corner(cx + 1, cz), c = corner(cx, cz + 1),
                   d = corner(cx + 1, cz + 1);
        // The segment's height over this cell against the cell's corners: most cells are
        // passed well above (or below) and need no triangle test.
        const float y0 = from.y + delta.y * enter, y1 = from.y + delta.y * leave;
        const float cellLow = std::min({a.y, b.y, c.y, d.y}), cellHigh = std::max({a.y, b.y, c.y, d.y});
        if (std::min(y0, y1) <= cellHigh + 1e-4f && std::max(y0, y1) >= cellLow - 1e-4f) {
            // Bullet splits every cell along the same diagonal, from (x+1, z) to (x, z+1).
            float best = -1.0f;
            Vec3 n{0.0f};
            for (const auto& [p, q, r] : {std::tuple{a, c, b}, std::tuple{b, c, d}}) {
                const float t = crossing(from, delta, p, q, r);
                if (t >= 0.0f && (best < 0.0f || t < best)) {
                    best = t;
                    n = glm::cross(q - p, r - p);
                }
            }
            if (best >= 0.0f) {
                fraction = best;
                n = glm::normalize(n);
                normal = glm::dot(n, delta) > 0.0f ? -n : n;
                return true;
            }
        }
        if (leave >= t1) return false;
        enter = leave;
        if (nextX < nextZ) {
            cx += stepX;
            nextX += strideX;
            if (cx < 0 || cx > lastX) return false;
        } else {
            cz += stepZ;
            nextZ += strideZ;
            if (cz < 0 || cz > lastZ) return false;
        }
    }
}

bool OwnedHeightField::highestUnder(const Vec3& lo, const Vec3& hi, float& top) const {
    const btVector3& s = getLocalScaling();
    if (!(s.x() > 0.0f) || !(s.z() > 0.0f)) return false;
    const float halfX = 0.5f * static_cast<float>(columns_ - 1), halfZ = 0.5f * static_cast<float>(rows_ - 1);
    const float gx0 = lo.x / s.x() + halfX, gx1 = hi.x / s.x() + halfX;
    const float gz0 = lo.z / s.z() + halfZ, gz1 = hi.z / s.z() + halfZ;
    if (!std::isfinite(gx0) || !std::isfinite(gx1) || !std::isfinite(gz0) || !std::isfinite(gz1))
        return false;
    top = -std::numeric_limits<float>::infinity();
    if (gx1 < 0.0f || gz1 < 0.0f || gx0 > static_cast<float>(columns_ - 1) ||
        gz0 > static_cast<float>(rows_ - 1))
        return true;
    constexpr float mostCells = 64.0f;
    if ((gx1 - gx0 + 2.0f) * (gz1 - gz0 + 2.0f) > mostCells) return false;
    // Every corner of every cell touched: a triangle lies no higher than its corners.
    auto cell = [](float g, int last) { return std::clamp(static_cast<int>(std::floor(g)), 0, last); };
    const int x0 = cell(gx0, columns_ - 2), x1 = cell(gx1, columns_ - 2);
    const int z0 = cell(gz0, rows_ - 2), z1 = cell(gz1, rows_ - 2);
    for (int z = z0; z <= z1 + 1; ++z)
        for (int x = x0; x <= x1 + 1; ++x) top = std::max(top, corner(x, z).y);
    return true;
}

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

bool HeightFieldCollider::raycastShape(const btCollisionShape& shape, const Vec3& from, const Vec3& to,
                                       float& fraction, Vec3& normal) {
    const auto* field = dynamic_cast<const OwnedHeightField*>(&shape);
    return field && field->raycast(from, to, fraction, normal);
}

bool HeightFieldCollider::belowPoint(const btCollisionShape& shape, const btTransform& pose,
                                     const Vec3& point, float radius) {
    const auto* field = dynamic_cast<const OwnedHeightField*>(&shape);
    if (!field || !(radius >= 0.0f)) return false;
    // Turned about the vertical only, so that "lower" means the same in both frames.
    const btVector3 up = pose.getBasis().getColumn(1);
    if (up.y() < 1.0f - 1e-6f) return false;
    const btVector3 local = pose.invXform(btVector3(point.x, point.y, point.z));
    const Vec3 p(local.x(), local.y(), local.z());
    // Triangles are met within their margin; a centimetre more keeps rounding on the safe side.
    const float reach = radius + static_cast<float>(field->getMargin()) + 0.01f;
    float top = 0.0f;
    if (!field->highestUnder(p - Vec3(reach), p + Vec3(reach), top)) return false;
    return top < p.y - 0.01f;
}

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

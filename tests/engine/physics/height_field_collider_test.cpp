#include "engine/physics/height_field_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace engine::physics;

namespace {

// Bullet's own answer for the same shape: every triangle along the ray, nearest kept.
struct Nearest : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    bool hit = false;
    btVector3 normal;
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
        if (fraction < m_hitFraction) {
            hit = true;
            normal = n;
            m_hitFraction = fraction;
        }
        return m_hitFraction;
    }
};

}  // namespace

// The closed-form walk must find exactly the triangles Bullet builds from the grid: same
// diagonal, same heights, same frame, for rays steep and grazing, inside and from outside.
TEST(HeightFieldCollider, ClosedFormRayMatchesBulletsTriangles) {
    engine::testing::World world;
    Object& ground = world.scene().createObject("Ground");
    auto& field = ground.addComponent<HeightFieldCollider>();
    field.columns = 9;
    field.rows = 7;
    field.size = {24.0f, 15.0f};
    for (int r = 0; r < field.rows; ++r)
        for (int c = 0; c < field.columns; ++c)
            field.heights.push_back(2.0f * std::sin(static_cast<float>(c) * 1.3f) *
                                        std::cos(static_cast<float>(r) * 0.9f) +
                                    0.3f * static_cast<float>((c * 7 + r * 3) % 5));
    auto shape = field.makeShape(Vec3(1.0f, 1.5f, 0.8f));
    ASSERT_TRUE(shape);
    auto* bullet = static_cast<btHeightfieldTerrainShape*>(shape.get());

    int hits = 0, checked = 0;
    for (int i = 0; i < 400; ++i) {
        // A spread of rays from above, from the side and from beyond the grid's edge.
        const float a = static_cast<float>(i) * 0.731f, b = static_cast<float>(i) * 1.917f;
        const Vec3 from{14.0f * std::sin(a), 1.0f + 4.0f * std::cos(b), 9.0f * std::cos(a * 1.3f)};
        const Vec3 to{-13.0f * std::cos(b), -3.0f + 2.0f * std::sin(a * 0.7f), -8.0f * std::sin(b * 0.6f)};
        Nearest reference(btVector3(from.x, from.y, from.z), btVector3(to.x, to.y, to.z));
        bullet->performRaycast(&reference, reference.m_from, reference.m_to);
        float fraction = 0.0f;
        Vec3 normal{0.0f};
        const bool found = HeightFieldCollider::raycastShape(*shape, from, to, fraction, normal);
        ++checked;
        ASSERT_EQ(found, reference.hit) << "ray " << i;
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(fraction, reference.m_hitFraction, 1e-4f) << "ray " << i;
        const Vec3 n = glm::normalize(Vec3(reference.normal.x(), reference.normal.y(), reference.normal.z()));
        EXPECT_GT(glm::dot(n, normal), 0.999f) << "ray " << i;
        EXPECT_LT(glm::dot(normal, to - from), 0.0f) << "the normal faces the ray";
    }
    EXPECT_GT(hits, 50);
    EXPECT_GT(checked - hits, 20);

    float fraction = 0.0f;
    Vec3 normal{0.0f};
    btBoxShape box(btVector3(1, 1, 1));
    EXPECT_FALSE(HeightFieldCollider::raycastShape(box, {0, 5, 0}, {0, -5, 0}, fraction, normal))
        << "only height fields are cast in closed form";
}

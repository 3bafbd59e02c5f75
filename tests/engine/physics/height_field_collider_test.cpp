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

// A 9 x 7 field over 24 x 15 m: waves of `wave` metres, and steps of up to four `step`s
// between neighbouring samples.
HeightFieldCollider& bumpyField(engine::testing::World& world, float wave, float step) {
    Object& ground = world.scene().createObject("Ground");
    auto& field = ground.addComponent<HeightFieldCollider>();
    field.columns = 9;
    field.rows = 7;
    field.size = {24.0f, 15.0f};
    for (int r = 0; r < field.rows; ++r)
        for (int c = 0; c < field.columns; ++c)
            field.heights.push_back(wave * std::sin(static_cast<float>(c) * 1.3f) *
                                        std::cos(static_cast<float>(r) * 0.9f) +
                                    step * static_cast<float>((c * 7 + r * 3) % 5));
    return field;
}

}  // namespace

// The closed-form walk must find exactly the triangles Bullet builds from the grid: same
// diagonal, same heights, same frame, for rays steep and grazing, inside and from outside.
TEST(HeightFieldCollider, ClosedFormRayMatchesBulletsTriangles) {
    engine::testing::World world;
    auto shape = bumpyField(world, 2.0f, 0.3f).makeShape(Vec3(1.0f, 1.5f, 0.8f));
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

// Bullet's sweep of a capsule against the bare shape, keeping what a query keeps: a surface
// the capsule moves away from does not stop it.
struct Stopping : btCollisionWorld::ConvexResultCallback {
    btVector3 direction;
    bool stopped = false;
    explicit Stopping(const btVector3& dir) : direction(dir) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        const btVector3 n = inWorld
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) < 0.0f) stopped = true;
        return m_closestHitFraction;
    }
};

// Rising sweeps leave out ground that lies under the capsule's core: that must never be
// ground Bullet's own sweep would stop on. Capsules from sunk to well clear over steep,
// bumpy cells, on the field as it comes and moved and turned about the vertical.
TEST(HeightFieldCollider, GroundBelowARisingCapsuleNeverStopsIt) {
    engine::testing::World world;
    auto shape = bumpyField(world, 1.5f, 0.0f).makeShape(Vec3(1.0f, 1.0f, 0.8f));
    ASSERT_TRUE(shape);
    const float radius = 0.35f, core = 1.1f;
    btCapsuleShape capsule(radius, core);

    for (const btTransform& pose :
         {btTransform::getIdentity(),
          btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f), btVector3(3, -1, 2))}) {
        btCollisionObject object;
        object.setCollisionShape(shape.get());
        object.setWorldTransform(pose);
        int left = 0, stopped = 0;
        for (int i = 0; i < 800; ++i) {
            const float a = static_cast<float>(i) * 0.618f, b = static_cast<float>(i) * 1.37f;
            const Vec3 at{11.0f * std::sin(a), 0.0f, 5.5f * std::cos(b)};
            float fraction = 0.0f;
            Vec3 normal{0.0f};
            ASSERT_TRUE(HeightFieldCollider::raycastShape(*shape, at + Vec3(0, 10, 0), at - Vec3(0, 10, 0),
                                                          fraction, normal));
            const float surface = 10.0f - 20.0f * fraction;
            // The capsule's lowest point from 0.6 m under the surface to 0.6 m over it.
            const float gap = -0.6f + 1.2f * std::fmod(static_cast<float>(i) * 0.377f, 1.0f);
            const btVector3 centre(at.x, surface + gap + radius + 0.5f * core, at.z);
            const btTransform from = pose * btTransform(btQuaternion::getIdentity(), centre);
            const btTransform to =
                pose * btTransform(btQuaternion::getIdentity(), centre + btVector3(0, 0.5f, 0));
            Stopping reference(btVector3(0, 1, 0));
            btCollisionWorld::objectQuerySingle(&capsule, from, to, &object, shape.get(), pose, reference,
                                                0.0f);
            const btVector3 bottom = from.getOrigin() - btVector3(0, 0.5f * core, 0);
            if (HeightFieldCollider::belowPoint(*shape, pose, Vec3(bottom.x(), bottom.y(), bottom.z()),
                                                radius)) {
                ++left;
                EXPECT_FALSE(reference.stopped)
                    << "sweep " << i << " left the ground out, but it stops there";
            } else if (reference.stopped) {
                ++stopped;
            }
        }
        EXPECT_GT(left, 100) << "capsules standing on the ground leave it out";
        EXPECT_GT(stopped, 20) << "capsules sunk under a slope do stop on it";
    }
    btBoxShape box(btVector3(1, 1, 1));
    EXPECT_FALSE(HeightFieldCollider::belowPoint(box, btTransform::getIdentity(), Vec3(0, 50, 0), 0.3f))
        << "only height fields are known";
    EXPECT_FALSE(HeightFieldCollider::belowPoint(*shape, btTransform(btQuaternion(btVector3(1, 0, 0), 0.3f)),
                                                 Vec3(0, 50, 0), 0.3f))
        << "a tilted field is not";
}

#include "engine/physics/triangle_contacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/height_field_ground.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace engine::physics;

namespace {

bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

TEST(TriangleContacts, ClosestPointsOfASegmentAndATriangle) {
    const btVector3 a(0, 0, 0), b(2, 0, 0), c(0, 0, 2);
    struct Case {
        const char* what;
        btVector3 p0, p1, a, b, c;
        btScalar distance;
        bool crosses;
        btVector3 onTriangle;
    };
    const Case cases[] = {
        {"above the face", {0.5, 1, 0.5}, {1, 1, 0.5}, a, b, c, 1, false, {0.5, 0, 0.5}},
        {"a point above the face", {0.5, 1, 0.5}, {0.5, 1, 0.5}, a, b, c, 1, false, {0.5, 0, 0.5}},
        {"beside an edge", {1, -1, -1}, {1, 1, -1}, a, b, c, 1, false, {1, 0, 0}},
        {"beside a corner", {3, 0, -1}, {3, 0, -1}, a, b, c, std::sqrt(btScalar(2)), false, {2, 0, 0}},
        {"through the face", {0.5, -1, 0.5}, {0.5, 1, 0.5}, a, b, c, 0, true, {0.5, 0, 0.5}},
        {"degenerate triangle", {1, 1, -1}, {1, 1, 1}, a, {1, 0, 0}, {2, 0, 0}, 1, false, {1, 0, 0}},
        {"a triangle of one point", {1, 1, -1}, {1, 1, 1}, b, b, b, std::sqrt(btScalar(2)), false, b},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const SegmentTriangleClosest r = closestSegmentTriangle(k.p0, k.p1, k.a, k.b, k.c);
        EXPECT_EQ(r.crosses, k.crosses);
        EXPECT_NEAR(r.distance, k.distance, 1e-5);
        EXPECT_NEAR(r.onSegment.distance(r.onTriangle), k.distance, 1e-5);
        EXPECT_NEAR(r.onTriangle.distance(k.onTriangle), 0, 1e-5);
    }

    // Parallel to an edge, any of the closest pairs will do, as long as it is one.
    const SegmentTriangleClosest r = closestSegmentTriangle({0.5, 0, -1}, {1.5, 0, -1}, a, b, c);
    EXPECT_NEAR(r.distance, 1, 1e-5);
    EXPECT_NEAR(r.onTriangle.z(), 0, 1e-5);
    EXPECT_GE(r.onTriangle.x(), 0.5 - 1e-5);
    EXPECT_LE(r.onTriangle.x(), 1.5 + 1e-5);
    EXPECT_NEAR(r.onSegment.x(), r.onTriangle.x(), 1e-5);
}

// A box of 1 x 0.5 x 1 at the origin against single triangles, with 2 cm of reach.
TEST(TriangleContacts, BoxAgainstATriangle) {
    const btVector3 half(0.5, 0.25, 0.5);
    const btScalar reach = 0.02;
    const btScalar tilt = SIMD_PI / 4;  // a box standing on its long edge
    const btScalar edgeLow = -(half.x() + half.y()) * std::sqrt(btScalar(0.5));  // its lowest edge
    struct Case {
        const char* what;
        btTransform box;
        btVector3 a, b, c;
        int least;  // contacts at least
        btScalar depth;
        btVector3 normal;
    };
    const btTransform level = btTransform::getIdentity();
    const btTransform onEdge(btQuaternion(btVector3(0, 0, 1), tilt), btVector3(0, 0, 0));
    const Case cases[] = {
        {"lying on a wide triangle", level, {-5, -0.25, -5}, {-5, -0.25, 5}, {5, -0.25, 0}, 4, 0, {0, 1, 0}},
        {"sunk 1 cm into it", level, {-5, -0.24, -5}, {-5, -0.24, 5}, {5, -0.24, 0}, 4, -0.01, {0, 1, 0}},
        {"lying over the edge of a triangle that falls away",
         level,
         {0, -0.25, -5},
         {0, -0.25, 5},
         {-5, -1.25, 0},
         2,
         0,
         {0, 1, 0}},
        {"a triangle corner poking into its underside",
         level,
         {0.1, -0.2, 0.1},
         {3, -1, 0},
         {0, -1, 3},
         1,
         -0.05,
         {0, 1, 0}},
        {"on its edge across a triangle's edge",
         onEdge,
         {-5, edgeLow - btScalar(0.005), 0},
         {5, edgeLow - btScalar(0.005), 0},
         {0, edgeLow - 5, -5},
         1,
         0.005,
         {0, 1, 0}},
        {"beyond reach", level, {-5, -0.3, -5}, {-5, -0.3, 5}, {5, -0.3, 0}, 0, 0, {0, 1, 0}},
        {"beside it, beyond reach", level, {0.6, 1, 0}, {0.6, -1, 1}, {0.6, -1, -1}, 0, 0, {0, 1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const BoxTriangleContacts r = boxTriangleContacts(half, k.box, k.a, k.b, k.c, 0, reach);
        ASSERT_GE(r.count, k.least);
        if (k.least == 0) {
            EXPECT_EQ(r.count, 0);
            continue;
        }
        btScalar deepest = BT_LARGE_FLOAT;
        for (int i = 0; i < r.count; ++i) {
            const TriangleContact& contact = r.contacts[i];
            deepest = std::min(deepest, contact.depth);
            EXPECT_LE(contact.depth, reach);
            EXPECT_NEAR(contact.normal.dot(k.normal), 1, 1e-4);
            // The point on the box sits on its surface.
            const btVector3 onBox = k.box.invXform(contact.onTriangle + contact.normal * contact.depth);
            const btScalar outside =
                std::max({std::fabs(onBox.x()) - half.x(), std::fabs(onBox.y()) - half.y(),
                          std::fabs(onBox.z()) - half.z()});
            EXPECT_NEAR(outside, 0, 1e-4);
        }
        EXPECT_NEAR(deepest, k.depth, 1e-4);
    }

    // Degenerate triangles through the box: no division by zero, and a way out.
    const btVector3 degenerate[][3] = {
        {{-1, 0.2, 0}, {0, 0.2, 0}, {1, 0.2, 0}},
        {{0.1, -0.2, 0.1}, {0.1, -0.2, 0.1}, {0.1, -0.2, 0.1}},
        {{0, -0.25, 0}, {0, -0.25, 0}, {2, -0.25, 0}},
    };
    for (const auto& t : degenerate) {
        const BoxTriangleContacts r = boxTriangleContacts(half, level, t[0], t[1], t[2], 0.01, reach);
        EXPECT_GT(r.count, 0);
        for (int i = 0; i < r.count; ++i) {
            EXPECT_TRUE(finite(r.contacts[i].normal) && finite(r.contacts[i].onTriangle) &&
                        std::isfinite(r.contacts[i].depth));
            EXPECT_NEAR(r.contacts[i].normal.length(), 1, 1e-5);
        }
    }
}

namespace {

// Bodies dropped on height-field ground of 1 m cells, left awake so that any jitter shows.
struct Ground {
    std::function<float(float, float)> height;
    int grid = 21;
    float size = 20.0f;
};

void buildGround(Scene& s, const Ground& g) {
    engine::testing::heightFieldGround(s, g.grid, g.size, g.height);
}

RigidBody& awake(Object& o) {
    auto& body = o.addComponent<RigidBody>();
    body.sleepSpeed = body.sleepAngularSpeed = 0.0f;
    return body;
}

// The lowest point of the box or capsule on `o` along `up`.
float lowest(Object& o, const Vec3& up) {
    const Mat4 m = o.worldMatrix();
    float low = std::numeric_limits<float>::max();
    if (auto* box = o.getComponent<BoxCollider>()) {
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner = box->size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            low = std::min(low, glm::dot(up, Vec3(m * glm::vec4(corner, 1.0f))));
        }
    } else if (auto* capsule = o.getComponent<CapsuleCollider>()) {
        Vec3 end(0.0f);
        end[static_cast<int>(capsule->direction)] = capsule->height * 0.5f - capsule->radius;
        low = std::min(glm::dot(up, Vec3(m * glm::vec4(end, 1.0f))),
                       glm::dot(up, Vec3(m * glm::vec4(-end, 1.0f)))) -
              capsule->radius;
    } else if (auto* sphere = o.getComponent<SphereCollider>()) {
        low = glm::dot(up, o.worldPosition()) - sphere->radius;
    }
    return low;
}

}  // namespace

// Dropped onto flat ground or an even slope (uphill towards +x), lying along it: it lands,
// rests on the surface without sinking or trembling, and stays where it is unless the slope
// is steeper than its friction holds.
TEST(TriangleContacts, BodiesComeToRestOnHeightFieldGround) {
    enum Expect { still, rolls, slides };
    struct Case {
        const char* what;
        Vec3 box;  // zero: a capsule of radius 0.15 and length 0.8, lying along the slope
        float slopeDegrees;
        float drop;  // from this high above the ground
        Quat turn;
        Expect expect;
    };
    const Quat flat = glm::angleAxis(0.3f, Vec3(0, 1, 0));
    const Quat onCorner = glm::angleAxis(0.9f, glm::normalize(Vec3(1, 0.4f, 0.7f)));
    const Vec3 crate(0.6f, 0.3f, 0.4f), hand(0.09f, 0.16f, 0.07f), capsule(0.0f);
    const Case cases[] = {
        {"box on flat ground", crate, 0, 0.3f, flat, still},
        {"small box dropped on a corner", hand, 0, 0.6f, onCorner, still},
        {"box on a gentle slope", crate, 10, 0.3f, flat, still},
        {"box on a steep slope", crate, 35, 0.02f, flat, slides},
        {"capsule on flat ground", capsule, 0, 0.02f, Quat(1, 0, 0, 0), still},
        // Nothing damps rolling, so a capsule lying down a slope drifts across it (as it did
        // under Bullet's own search): it only has to stay on the surface.
        {"capsule along a gentle slope", capsule, 10, 0.02f, Quat(1, 0, 0, 0), rolls},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const float slope = glm::radians(k.slopeDegrees);
        const Vec3 up(-std::sin(slope), std::cos(slope), 0.0f);
        engine::testing::World world;
        world.loadScene(
            [&](Scene& s) { buildGround(s, {[&](float x, float) { return x * std::tan(slope); }}); });
        Object& o = world.scene().createObject("Dropped");
        o.local().rotation = glm::angleAxis(slope, Vec3(0, 0, 1)) * k.turn;
        if (k.box == capsule)
            o.addComponent<CapsuleCollider>(0.15f, 0.8f).direction = CapsuleCollider::Axis::X;
        else
            o.addComponent<BoxCollider>(k.box);
        // Off the grid lines, so that it lies across triangles.
        o.local().position = Vec3(3.3f, 3.3f * std::tan(slope), 0.4f);
        o.local().position += up * (k.drop - lowest(o, up));
        const Vec3 start = o.local().position;
        RigidBody& body = awake(o);
        if (k.expect == slides) {
            float low = lowest(o, up);
            for (int i = 0; i < 90; ++i) {
                world.frame();
                low = std::min(low, lowest(o, up));
            }
            EXPECT_LT(o.worldPosition().x, start.x - 1.0f) << "slides downhill";
            EXPECT_GT(low, -0.02f) << "on the surface";
            continue;
        }
        world.advance(2.0);
        const Vec3 rest = o.worldPosition();
        float low = lowest(o, up), high = low, fastest = 0.0f;
        for (int i = 0; i < 180; ++i) {
            world.frame();
            low = std::min(low, lowest(o, up));
            high = std::max(high, lowest(o, up));
            fastest = std::max(fastest, glm::length(body.velocity()));
        }
        // Bullet gives height fields no margin, so the surface is the grid's own.
        EXPECT_NEAR(low, 0.0f, 0.02f) << "rests on the surface";
        EXPECT_LT(high - low, 0.003f) << "neither sinks nor bobs";
        if (k.expect == still) {
            EXPECT_LT(fastest, 0.02f) << "keeps still";
            EXPECT_LT(glm::length(o.worldPosition() - rest), 0.01f);
        }
    }
}

// Two slopes meeting under a box that lies across the ridge (with no grid corner under it):
// only the ridge's edge holds it up, balanced on it or tipped onto one slope.
TEST(TriangleContacts, BoxAcrossARidgeRestsOnTheRidge) {
    auto ridge = [](float x, float) { return 0.3f * std::max(0.0f, 1.0f - std::fabs(x) * 0.5f); };
    for (float offset : {0.0f, 0.2f}) {
        SCOPED_TRACE(offset);
        engine::testing::World world;
        world.loadScene([&](Scene& s) { buildGround(s, {ridge, 5, 8.0f}); });
        Object& o = world.scene().createObject("Crate");
        o.local().position = Vec3(offset, 0.6f, 1.0f);
        const Vec3 half(0.4f, 0.15f, 0.2f);
        o.addComponent<BoxCollider>(half * 2.0f);
        RigidBody& body = awake(o);
        // How far the ridge, where it passes under the box, reaches into the box.
        auto sunk = [&] {
            const Vec3 ridgePoint(glm::inverse(o.worldMatrix()) * glm::vec4(0.0f, 0.3f, 1.0f, 1.0f));
            const Vec3 inside = half - glm::abs(ridgePoint);
            return std::min({inside.x, inside.y, inside.z});
        };
        float deepest = -1.0f, fastest = 0.0f;
        for (int i = 0; i < 300; ++i) {
            world.frame();
            if (i >= 30) deepest = std::max(deepest, sunk());
            if (i >= 240) fastest = std::max(fastest, glm::length(body.velocity()));
        }
        EXPECT_LT(deepest, 0.01f) << "the ridge holds it up";
        EXPECT_GT(o.worldPosition().y, 0.3f) << "above the ridge";
        EXPECT_LT(fastest, 0.02f) << "and it comes to rest";
    }
}

namespace {

// The demos' two kinds of ground: flat, and gently rolling (as on the shooting range).
float flatGround(float, float) {
    return 0.0f;
}
float bumpyGround(float x, float z) {
    return 0.12f * (std::sin(x * 1.3f) * std::cos(z * 1.1f) + 0.5f * std::sin(x * 2.9f + z * 2.3f));
}

enum class Piece { chunk, hand, head, forearm };

// A body shaped like one of a blast's pieces, at `at`.
Object& piece(Scene& s, Piece kind, const Vec3& at) {
    Object& o = s.createObject("Piece");
    o.local().position = at;
    o.local().rotation = glm::angleAxis(0.7f, glm::normalize(Vec3(1, 0.3f, 0.5f)));
    switch (kind) {
        case Piece::chunk:
            o.addComponent<BoxCollider>(Vec3(0.09f, 0.06f, 0.09f));
            break;
        case Piece::hand:
            o.addComponent<BoxCollider>(Vec3(0.09f, 0.16f, 0.07f));
            break;
        case Piece::head:
            o.addComponent<SphereCollider>(0.125f);
            break;
        case Piece::forearm:
            o.addComponent<CapsuleCollider>(0.055f, 0.30f);
            break;
    }
    o.addComponent<RigidBody>().mass = 0.8f;
    return o;
}

// How far the piece's lowest point is above the ground under it (negative: below it).
float aboveGround(Object& o, const HeightFieldCollider& field) {
    const Vec3 p = o.worldPosition();
    return lowest(o, Vec3(0, 1, 0)) - engine::testing::surfaceHeight(field, p.x, p.z);
}

const char* nameOf(Piece kind) {
    switch (kind) {
        case Piece::chunk:
            return "chunk";
        case Piece::hand:
            return "hand";
        case Piece::head:
            return "head";
        case Piece::forearm:
            return "forearm";
    }
    return "?";
}

}  // namespace

// Height-field ground is solid below its surface: a piece that starts through it or wholly
// under it is pushed back up through it and comes to rest on it.
TEST(TriangleContacts, PiecesUnderHeightFieldGroundComeBackUp) {
    struct Case {
        const char* ground;
        float (*height)(float, float);
        float centreDepth;  // of the piece's centre under the surface
    };
    const Case cases[] = {
        {"flat, half through", flatGround, 0.02f},
        {"flat, wholly under", flatGround, 0.25f},
        {"bumpy, half through", bumpyGround, 0.02f},
        {"bumpy, wholly under", bumpyGround, 0.25f},
    };
    for (const Case& k : cases)
        for (Piece kind : {Piece::chunk, Piece::hand, Piece::head, Piece::forearm}) {
            SCOPED_TRACE(std::string(k.ground) + ", " + nameOf(kind));
            engine::testing::World world;
            world.loadScene([&](Scene& s) { buildGround(s, {k.height}); });
            auto* field = world.scene().findObject("Ground")->getComponent<HeightFieldCollider>();
            const Vec3 at(2.3f, k.height(2.3f, 1.6f) - k.centreDepth, 1.6f);
            Object& o = piece(world.scene(), kind, at);
            world.advance(2.0);
            EXPECT_GT(aboveGround(o, *field), -0.03f) << "out of the ground";
            EXPECT_LT(aboveGround(o, *field), 0.03f) << "and resting on it";
        }
}

// A blast's pieces reach 19 m/s: at 0.02 s a step, a 6 cm chunk would cross the surface
// between two steps. Thrown straight down or at a slant, none passes through.
TEST(TriangleContacts, FastSmallPiecesDoNotPassThroughHeightFieldGround) {
    const Vec3 throws[] = {Vec3(0.0f, -19.0f, 0.0f), Vec3(9.0f, -16.0f, 4.0f), Vec3(-3.0f, -25.0f, -2.0f)};
    for (float (*height)(float, float) : {flatGround, bumpyGround})
        for (Piece kind : {Piece::chunk, Piece::hand, Piece::head, Piece::forearm})
            for (const Vec3& v : throws) {
                SCOPED_TRACE(std::string(height == flatGround ? "flat, " : "bumpy, ") + nameOf(kind) + ", " +
                             std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z));
                engine::testing::World world;
                world.loadScene([&](Scene& s) { buildGround(s, {height}); });
                auto* field = world.scene().findObject("Ground")->getComponent<HeightFieldCollider>();
                Object& o = piece(world.scene(), kind, Vec3(-1.3f, 1.2f, 0.4f));
                world.frame();
                o.getComponent<RigidBody>()->setVelocity(v);
                // It may dig in for a step where it lands, but its middle never passes the surface.
                float deepest = 1.0f;
                for (int i = 0; i < 150; ++i) {
                    world.frame();
                    const Vec3 p = o.worldPosition();
                    deepest = std::min(deepest, p.y - engine::testing::surfaceHeight(*field, p.x, p.z));
                }
                EXPECT_GT(deepest, 0.0f) << "never through the surface";
                EXPECT_GT(aboveGround(o, *field), -0.03f);
                EXPECT_LT(aboveGround(o, *field), 0.03f) << "at rest on it";
            }
}

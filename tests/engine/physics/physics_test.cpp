/*
 * Builds small scenes, runs them through the physics world and checks queries, trigger callbacks
 * and rigid bodies against numbers worked out from the shapes' sizes. Each test makes its own
 * World, so no state carries over from one to the next. Control mostly runs the same way: place
 * objects and add components, let the world run for some frames or seconds, then read back
 * transforms, hits or callback counts. Changes made to a live object are followed by a frame, a
 * longer run or a direct query, depending on how soon they are expected to show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace engine::physics;

namespace {

// Counts the trigger callbacks its object receives. The counters are not reset, so a test that
// moves things in and out several times compares against running totals.
class TriggerLog : public Component {
public:
    int enters = 0;
    int exits = 0;
    // Written by both callbacks, so it names the other object of the latest event, whether that
    // was an enter or an exit.
    std::string lastOther;
    void triggerEnter(Object& other) override {
        ++enters;
        lastOther = other.name();
    }
    void triggerExit(Object& other) override {
        ++exits;
        lastOther = other.name();
    }
};

// The position is the box's centre and the size its full extent: a size of 2 at z = -10 puts the
// near face at z = -9. No RigidBody is added, so the result is static until the caller adds one.
Object& box(Scene& s, const std::string& name, Vec3 at, Vec3 size, int layer = 0) {
    Object& o = s.createObject(name);
    o.local().position = at;
    o.setLayer(layer);
    o.addComponent<BoxCollider>(size);
    return o;
}

}  // namespace

// Three objects stand in line along -Z, seen from the origin: the trigger's face at 1.5 m, the
// sphere's front at 4.5 m and the far box's face at 9 m. Each case changes the filter or the
// length of the ray, and the distance hit tells which of them stopped it.
TEST(PhysicsRaycast, HonoursLayerMaskDistanceTriggersAndIgnore) {
    engine::testing::World world;
    Scene& s = world.scene();
    box(s, "Far", {0, 0, -10}, Vec3(2.0f), 3);
    Object& nearSphere = s.createObject("Near");
    nearSphere.local().position = {0, 0, -5};
    nearSphere.setLayer(5);
    nearSphere.addComponent<SphereCollider>(0.5f);
    Object& trigger = box(s, "Trigger", {0, 0, -2}, Vec3(1.0f), 5);
    trigger.getComponent<BoxCollider>()->isTrigger = true;
    // The new colliders get a frame to enter the physics world before the first query.
    world.frame();

    struct Case {
        const char* what;
        QueryFilter filter;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The ray of 4.4 m ends 0.1 m before the sphere. It also passes through the trigger at 1.5 m,
    // so its miss shows that the default filter leaves triggers out.
    const Case cases[] = {
        {"all layers: nearest solid", {}, 100.0f, "Near", 4.5f},
        {"only layer 3 skips the sphere", {layerBit(3)}, 100.0f, "Far", 9.0f},
        {"short ray stops before the sphere", {}, 4.4f, nullptr, 0.0f},
        {"a layer nothing is on", {layerBit(7)}, 100.0f, nullptr, 0.0f},
        {"triggers on request", {allLayers, TriggerQuery::Collide}, 100.0f, "Trigger", 1.5f},
        {"ignored object is skipped", {allLayers, TriggerQuery::Ignore, &nearSphere}, 100.0f, "Far", 9.0f},
    };
    PhysicsWorld& physics = PhysicsWorld::of(s);
    for (const auto& c : cases) {
        RaycastHit hit;
        bool got = physics.raycast({0, 0, 0}, {0, 0, -1}, c.maxDistance, hit, c.filter);
        // A case without an expected name ends here, because after a miss there is no hit object
        // to read.
        if (!c.expected) {
            EXPECT_FALSE(got) << c.what;
            continue;
        }
        // This has to be an ASSERT: the next line dereferences the hit object, which a missed ray
        // would not have filled in.
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(hit.object()->name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
        // The ray starts at the origin and runs along -Z, so the hit point's z is minus the
        // distance, and the normal points back along +Z towards the start.
        EXPECT_NEAR(hit.point.z, -c.distance, 0.02f) << c.what;
        EXPECT_NEAR(hit.normal.z, 1.0f, 0.01f) << c.what;
    }

    // The far box was created first yet is expected last, so the order is by distance and not by
    // creation. The trigger is missing because the default filter applies here too.
    auto all = physics.raycastAll({0, 0, 0}, {0, 0, -1}, 100.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object()->name(), "Near");
    EXPECT_EQ(all[1].object()->name(), "Far");

    RaycastHit hit;
    // Rays without a usable direction or length must report a miss. All three would otherwise
    // start in line with the sphere and the far box, so a hit here would mean the bad value was
    // accepted.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit)) << "zero direction";
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, NAN, hit)) << "NaN distance";
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, -1.0f, hit)) << "negative distance";
}

// Enabling and disabling are expected to show in the very next query, with no frame in between,
// while a changed transform needs a sync or a frame.
TEST(PhysicsRaycast, FollowsEnabledStateActiveStateAndMovedObjects) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& target = box(s, "Target", {0, 0, -5}, Vec3(1.0f));
    world.frame();
    PhysicsWorld& physics = PhysicsWorld::of(s);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit));

    target.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit)) << "disabled collider";
    target.getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit)) << "enabled again";
    target.setActive(false);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit)) << "inactive object";
    target.setActive(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit));

    // Moved within a frame: visible after syncTransforms, and by itself from the next frame.
    target.local().position = {3, 0, -5};
    physics.syncTransforms();
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit));
    // The box now spans x from 2.5 to 3.5, so the ray at x = 0 misses it and the one at x = 3 goes
    // through its middle.
    EXPECT_TRUE(physics.raycast({3, 0, 0}, {0, 0, -1}, 50.0f, hit));
    target.local().position = {0, 0, -8};
    world.frame();
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit));
    // The centre is 8 m away and half the box is 0.5 m, which leaves 7.5 m.
    EXPECT_NEAR(hit.distance, 7.5f, 0.02f);

    s.destroy(target);
    world.frame();
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit)) << "destroyed object";
    // The count shows that the collider has left the world's own records, and not merely that the
    // ray no longer finds it.
    EXPECT_EQ(physics.colliderCount(), 0u);
}

// Neither the zone nor the ball has a RigidBody, so the overlap must be noticed between two
// colliders that are moved by their transforms alone. The zone spans -1 to 1 on x and the ball has
// a radius of 0.25.
TEST(PhysicsTrigger, EntersAndExitsOncePerEntryOnBothObjects) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& zone = box(s, "Zone", {0, 0, 0}, Vec3(2.0f));
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<TriggerLog>();
    Object& ball = s.createObject("Ball");
    ball.local().position = {-5, 0, 0};
    ball.addComponent<SphereCollider>(0.25f);
    auto& ballLog = ball.addComponent<TriggerLog>();
    auto& sleepy = ball.addComponent<TriggerLog>();
    sleepy.setEnabled(false);  // disabled components hear nothing

    // Sets the ball's place at once instead of sweeping it there, then runs the frames in which
    // the callbacks can arrive.
    auto moveTo = [&](float x, int frames) {
        ball.local().position.x = x;
        world.frames(frames);
    };
    moveTo(-5, 5);
    EXPECT_EQ(zoneLog.enters, 0);
    moveTo(0, 10);  // stays inside for many steps
    EXPECT_EQ(zoneLog.enters, 1);
    EXPECT_EQ(ballLog.enters, 1);
    EXPECT_EQ(zoneLog.lastOther, "Ball");
    EXPECT_EQ(ballLog.lastOther, "Zone");
    EXPECT_EQ(zoneLog.exits, 0);
    // At 0.5 the ball covers 0.25 to 0.75, still wholly within the zone.
    moveTo(0.5f, 5);  // moving inside is not a new entry
    EXPECT_EQ(zoneLog.enters, 1);
    moveTo(5, 5);
    EXPECT_EQ(zoneLog.exits, 1);
    EXPECT_EQ(ballLog.exits, 1);
    moveTo(0, 5);
    EXPECT_EQ(zoneLog.enters, 2) << "a second entry counts again";
    EXPECT_EQ(sleepy.enters, 0);

    // Switching the visitor off while inside ends the overlap for the zone.
    ball.setActive(false);
    world.frames(3);
    // The second exit in total: the first came from moving the ball out to x = 5, this one from
    // switching it off in place.
    EXPECT_EQ(zoneLog.exits, 2);
    ball.setActive(true);
    world.frames(3);
    EXPECT_EQ(zoneLog.enters, 3);
}

// The visitor goes away while it is inside, so the exit cannot come from it moving out. The enter
// is asserted first, since without an overlap there would be nothing to end.
TEST(PhysicsTrigger, DestroyedVisitorEndsOverlapWithoutTouchingIt) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& zone = box(s, "Zone", {0, 0, 0}, Vec3(2.0f));
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<TriggerLog>();
    box(s, "Crate", {0, 0, 0}, Vec3(0.5f));
    world.frames(3);
    ASSERT_EQ(zoneLog.enters, 1);
    s.destroy(*s.findObject("Crate"));
    world.frames(3);
    EXPECT_EQ(zoneLog.exits, 1);
}

TEST(PhysicsBody, FallsRestsAndHonoursKinematicGravityAndConstraints) {
    engine::testing::World world;
    Scene& s = world.scene();
    box(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    // Setup runs as soon as the body is added and before any step, so the flags hold from the
    // first step on. The boxes are 1 m wide and start 3 m apart, which keeps them clear of each
    // other while they settle.
    auto body = [&](const std::string& name, float x, auto setup) -> Object& {
        Object& o = s.createObject(name);
        o.local().position = {x, 5, 0};
        o.addComponent<BoxCollider>(Vec3(1.0f));
        setup(o.addComponent<RigidBody>());
        return o;
    };
    Object& falling = body("Falling", 0, [](RigidBody&) {});
    Object& kinematic = body("Kinematic", 3, [](RigidBody& b) { b.isKinematic = true; });
    Object& floating = body("Floating", 6, [](RigidBody& b) { b.useGravity = false; });
    Object& frozen = body("Frozen", 9, [](RigidBody& b) { b.constraints = freeze::positionY; });
    world.advance(3.0);

    EXPECT_NEAR(falling.local().position.y, 0.5f, 0.05f) << "rests on the ground";
    // Compared as floats without slack, because these two bodies have no reason to move at all.
    // The frozen one is still under gravity and held by its constraint, so it is allowed a tiny
    // drift.
    EXPECT_FLOAT_EQ(kinematic.local().position.y, 5.0f);
    EXPECT_FLOAT_EQ(floating.local().position.y, 5.0f);
    EXPECT_NEAR(frozen.local().position.y, 5.0f, 1e-4f);

    // An impulse on the floating body sets it moving at impulse / mass.
    auto* rb = floating.getComponent<RigidBody>();
    // The mass changes on a body already in the world, and a frame passes before the push. The
    // impulse of 4 then gives 4 / 2 = 2 m/s, which carries the box from x = 6 to 8 in one second.
    // There its side reaches 8.5, where the frozen box begins, so a longer run would bring the two
    // into contact.
    rb->mass = 2.0f;
    world.frame();
    rb->addForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
    world.advance(1.0);
    EXPECT_NEAR(floating.local().position.x, 6.0f + 2.0f, 0.1f);

    // Moving a kinematic body's object carries the body; a dynamic one resting on it is pushed.
    kinematic.local().position = {3, 1, 0};
    world.frame();
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::of(s).raycast({3, 10, 0}, {0, -1, 0}, 20.0f, hit));
    // The box's centre is at 1 and its top at 1.5. Had the body stayed behind at its old height,
    // the ray would have met it at 5.5.
    EXPECT_NEAR(hit.point.y, 1.5f, 0.02f);
}

// The root carries the body but no collider; its two children supply the shapes. A hit must name
// the child that was struck as the object, and the parent's body as the rigid body.
TEST(PhysicsBody, ChildCollidersMoveWithTheBodyAndReportThemselves) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& root = s.createObject("Crate");
    root.local().position = {0, 10, 0};
    root.addComponent<RigidBody>().useGravity = false;
    Object& left = s.createObject("Left", &root);
    left.local().position = {-1, 0, 0};
    left.setLayer(4);
    left.addComponent<BoxCollider>(Vec3(0.5f));
    Object& right = s.createObject("Right", &root);
    right.local().position = {1, 0, 0};
    right.addComponent<BoxCollider>(Vec3(0.5f));
    world.frame();
    auto* rb = root.getComponent<RigidBody>();
    rb->setVelocity({0, 0, -1});
    world.advance(2.0);
    EXPECT_NEAR(root.local().position.z, -2.0f, 0.1f);

    PhysicsWorld& physics = PhysicsWorld::of(s);
    RaycastHit hit;
    // The ray uses the root's actual z and not the ideal -2, because the child box reaches only
    // 0.25 m either side of it.
    ASSERT_TRUE(physics.raycast({-1, 20, root.local().position.z}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.object(), &left);
    EXPECT_EQ(hit.rigidBody, rb);
    EXPECT_FALSE(physics.raycast({-1, 20, root.local().position.z}, {0, -1, 0}, 20.0f, hit, ~layerBit(4)))
        << "a masked child of a compound body is skipped";
    ASSERT_TRUE(physics.raycast({1, 20, root.local().position.z}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.object(), &right);

    // Without its body the colliders stay where they are, as static ones.
    rb->setEnabled(false);
    world.frame();
    EXPECT_EQ(left.getComponent<BoxCollider>()->attachedRigidBody(), nullptr);
    EXPECT_TRUE(physics.raycast({1, 20, root.local().position.z}, {0, -1, 0}, 20.0f, hit));
}

// One second holds 1 / 0.0334, about 29.9 steps. The slack of one step covers the part of a step
// left over at the end.
TEST(PhysicsWorld, StepsAtTheSettableFixedStepLength) {
    engine::testing::World world;
    Scene& s = world.scene();
    PhysicsWorld& physics = PhysicsWorld::of(s);
    world.engine().clock().setFixedDeltaTime(0.0334f);
    world.advance(1.0);
    EXPECT_NEAR(static_cast<double>(physics.stepCount()), 1.0 / 0.0334, 1.0);
}

// Five samples over 20 m lie 5 m apart, so the hill at the centre is back to zero one cell away
// and the points at 8 m are on flat ground.
TEST(PhysicsWorld, HeightFieldAndSweepsFindTheGround) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& ground = s.createObject("Ground");
    auto& field = ground.addComponent<HeightFieldCollider>();
    field.columns = 5;
    field.rows = 5;
    field.size = {20, 20};
    field.heights.assign(25, 0.0f);
    // Index 12 is row 2, column 2 of a grid five wide (2 * 5 + 2), which lies over the object's
    // origin.
    field.heights[12] = 2.0f;  // a hill of 2 in the middle
    Object& broken = s.createObject("Broken");
    auto& bad = broken.addComponent<HeightFieldCollider>();
    bad.columns = 3;
    bad.rows = 3;
    // Nine heights are needed for 3 x 3.
    bad.heights = {1, 2};  // too few: logged, left out
    world.frame();
    PhysicsWorld& physics = PhysicsWorld::of(s);
    EXPECT_FALSE(bad.valid());
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 0.02f);
    ASSERT_TRUE(physics.raycast({8, 10, 8}, {0, -1, 0}, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    ASSERT_TRUE(physics.sphereCast({8, 10, -8}, 0.5f, {0, -1, 0}, 20.0f, hit));
    // The distance is how far the centre travels: it stops one radius above the ground, at 0.5,
    // after 9.5 m. Over the hill it stops near 2.5, after about 7.5 m.
    EXPECT_NEAR(hit.distance, 9.5f, 0.05f);
    ASSERT_TRUE(physics.sphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, 20.0f, hit));
    EXPECT_LT(hit.distance, 8.0f) << "the hill is in the way";
    ASSERT_TRUE(physics.capsuleCast({8, 10, 8}, 0.3f, 1.8f, {0, -1, 0}, 20.0f, hit));
    // The height of 1.8 includes the round ends, so half of it, 0.9, is what remains between
    // centre and ground.
    EXPECT_NEAR(hit.distance, 10.0f - 0.9f, 0.1f);

    auto overlapping = physics.overlapSphere({0, 2, 0}, 0.5f);
    ASSERT_EQ(overlapping.size(), 1u);
    EXPECT_EQ(&overlapping[0]->object(), &ground);
}

// The boxes are stacked with a sideways offset so that they collide and topple, which makes the
// outcome sensitive to the order of contacts. The sums are compared exactly: a tolerance would
// hide small differences between runs.
TEST(PhysicsWorld, RunsTheSameEveryTime) {
    auto run = [] {
        engine::testing::World world;
        Scene& s = world.scene();
        box(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        for (int i = 0; i < 5; ++i) {
            Object& o = s.createObject("Box");
            o.local().position = {0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i),
                                  0.2f * static_cast<float>(i)};
            o.addComponent<BoxCollider>(Vec3(1.0f));
            o.addComponent<RigidBody>();
        }
        world.advance(2.0);
        Vec3 sum(0.0f);
        for (auto* b : s.findAll<RigidBody>()) sum += b->object().local().position;
        return sum;
    };
    Vec3 a = run(), b = run();
    EXPECT_EQ(a, b);
}

// The shaft's centre is 1 m above the post's origin and it is 2 m long, so the origin lies at its
// lower end. Lying flat, the shaft's centre is half its 0.3 m thickness above the ground, at 0.15.
TEST(PhysicsBody, TurnsAboutTheCentreOfItsPartsNotItsObjectsOrigin) {
    // A post whose object sits at its foot, leaning 30 degrees: it falls flat, as a post would.
    engine::testing::World world;
    Scene& s = world.scene();
    box(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    Object& post = s.createObject("Post");
    post.local().position = {0, 0.05f, 0};
    post.local().rotation = eulerDegrees(0.0f, 0.0f, 30.0f);
    Object& shaft = s.createObject("Shaft", &post);
    shaft.local().position = {0, 1.0f, 0};
    shaft.addComponent<BoxCollider>(Vec3(0.3f, 2.0f, 0.3f));
    auto& body = post.addComponent<RigidBody>();
    world.advance(4.0);
    EXPECT_LT(std::fabs(post.up().y), 0.2f) << "lying down";
    EXPECT_NEAR(shaft.worldPosition().y, 0.15f, 0.05f) << "the shaft rests on the ground";
    EXPECT_NEAR(body.worldCentreOfMass().y, shaft.worldPosition().y, 0.05f);
}

// Rest is judged on how a body moved over the last moments: a steady drift or spin above the
// body's thresholds keeps it awake however long it lasts, slower motion lets it fall asleep.
TEST(PhysicsBody, SleepsOnlyWhenItsMotionStaysBelowItsThresholds) {
    struct Case {
        const char* what;
        Vec3 velocity, angularVelocity;
        bool asleep;
    };
    const Case cases[] = {
        {"left alone", Vec3(0.0f), Vec3(0.0f), true},
        {"drifting slower than its sleep speed", Vec3(0.3f, 0.0f, 0.0f), Vec3(0.0f), true},
        {"drifting faster", Vec3(1.5f, 0.0f, 0.0f), Vec3(0.0f), false},
        {"spinning faster than its sleep spin", Vec3(0.0f), Vec3(0.0f, 3.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World world;
        Object& o = box(world.scene(), "Drifter", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.5f));
        auto& body = o.addComponent<RigidBody>();
        body.useGravity = false;
        // Without drag the given speeds last. Otherwise a fast body could slow below its
        // thresholds and fall asleep for that reason.
        body.drag = body.angularDrag = 0.0f;
        body.sleepSpeed = 0.8f;
        body.sleepAngularSpeed = 1.0f;
        world.frame();
        body.setVelocity(c.velocity);
        body.setAngularVelocity(c.angularVelocity);
        world.advance(4.0);
        EXPECT_EQ(body.isSleeping(), c.asleep);
    }
}

// Fresh bodies of one burst pass through each other for their grace time and meet normally
// after it; bodies of different bursts (or none) push apart at once.
TEST(PhysicsBody, BodiesOfOneBurstIgnoreEachOtherForTheirGraceTime) {
    struct Case {
        const char* what;
        int groupA, groupB;
        bool apartEarly;
    };
    const Case cases[] = {
        {"one burst", 7, 7, false},
        {"two bursts", 7, 8, true},
        {"no burst", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World world;
        auto make = [&](const char* name, float x, int group) -> RigidBody& {
            Object& o = box(world.scene(), name, Vec3(x, 5.0f, 0.0f), Vec3(1.0f));
            auto& body = o.addComponent<RigidBody>();
            body.useGravity = false;
            body.burstGroup = group;
            body.burstGraceTime = 0.3f;
            return body;
        };
        RigidBody& a = make("A", -0.25f, c.groupA);
        RigidBody& b = make("B", 0.25f, c.groupB);
        // The boxes are 1 m wide and start 0.5 m apart, so they overlap by half. A gap above 0.55
        // means that they have begun to push each other away.
        auto gap = [&] { return b.object().worldPosition().x - a.object().worldPosition().x; };
        world.advance(0.2);
        // At 0.2 s the grace of 0.3 s is still running, so only boxes of one burst should be where
        // they started. By 1.2 s it is over in every case.
        EXPECT_EQ(gap() > 0.55f, c.apartEarly) << gap();
        world.advance(1.0);
        EXPECT_GT(gap(), 0.55f);
    }
}

// The body a blast comes out of has been in the world for long; the fresh pieces of its
// group still pass through it for their own grace time.
TEST(PhysicsBody, FreshBodiesOfABurstPassThroughAnOldBodyOfTheirGroup) {
    engine::testing::World world;
    Object& source = box(world.scene(), "Source", Vec3(0.0f, 5.0f, 0.0f), Vec3(1.0f));
    auto& sourceBody = source.addComponent<RigidBody>();
    // Kinematic, so the source stays in place and any separation shows up in the piece alone.
    sourceBody.isKinematic = true;
    world.advance(1.0);
    sourceBody.burstGroup = 3;
    Object& piece = box(world.scene(), "Piece", Vec3(0.2f, 5.0f, 0.0f), Vec3(0.5f));
    auto& pieceBody = piece.addComponent<RigidBody>();
    pieceBody.useGravity = false;
    pieceBody.burstGroup = 3;
    pieceBody.burstGraceTime = 0.3f;
    world.advance(0.2);
    EXPECT_NEAR(piece.worldPosition().x, 0.2f, 0.01f) << "not pushed out while fresh";
    world.advance(0.5);
    // The piece starts wholly inside the source. Clear of it, its centre would be at 0.5 + 0.25 =
    // 0.75, and 0.7 leaves room for slight overlap.
    EXPECT_GT(piece.worldPosition().x, 0.7f) << "pushed out once its grace is over";
}

TEST(PhysicsBody, BodiesLeavingAPileLeaveTheOthersTouching) {
    // Each column is three boxes, asleep; the middle ones leave (half switched off, half
    // destroyed) while their pairs with both neighbours are live, and the top box must wake
    // and land on the bottom one: a pair dropped for the wrong body would let it fall through.
    engine::testing::World world;
    Scene& s = world.scene();
    box(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    struct Column {
        Object* bottom;
        Object* middle;
        Object* top;
    };
    std::vector<Column> columns;
    for (int i = 0; i < 10; ++i) {
        auto body = [&](const char* name, float y) -> Object* {
            Object& o = box(s, name, {static_cast<float>(i) * 2.0f - 9.0f, y, 0}, Vec3(1.0f));
            o.addComponent<RigidBody>();
            return &o;
        };
        columns.push_back({body("Bottom", 0.5f), body("Middle", 1.5f), body("Top", 2.5f)});
    }
    world.advance(2.5);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_NEAR(columns[i].top->local().position.y, 2.5f, 0.05f);
        // Sleep is checked before the middle box goes, so that the landing below depends on the
        // top box being woken.
        EXPECT_TRUE(columns[i].top->getComponent<RigidBody>()->isSleeping());
        // Even columns are switched off and odd ones destroyed, so the middle pointers of odd
        // columns must not be used after this loop. The first column is even, which is why its
        // middle box can be switched on again later.
        if (i % 2 == 0)
            columns[i].middle->setActive(false);
        else
            s.destroy(*columns[i].middle);
    }
    world.advance(2.0);
    for (const Column& c : columns) {
        EXPECT_NEAR(c.bottom->local().position.y, 0.5f, 0.05f);
        EXPECT_NEAR(c.top->local().position.y, 1.5f, 0.05f) << "the top box rests on the bottom one";
    }
    // The top box now rests about where the middle one was, so the two overlap on return. Where
    // they end up is left open; the check is that the middle box is not driven down through the
    // ground.
    columns.front().middle->setActive(true);  // back into a world that has changed around it
    world.advance(0.5);
    EXPECT_GT(columns.front().middle->local().position.y, -0.1f);
}

// The shelf is 0.2 m thick, so its top is at 2.1 and the crate starts at rest on it at 2.6. With
// the shelf at 1.0 the crate belongs at 1.6, and without it at 0.5. Sleep is asserted before both
// changes, since a crate still awake would fall without having to be woken.
TEST(PhysicsBody, ASleeperWakesWhenTheStaticColliderUnderItMovesOrGoes) {
    engine::testing::World world;
    Scene& s = world.scene();
    box(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    Object& shelf = box(s, "Shelf", {0, 2.0f, 0}, {3, 0.2f, 3});
    Object& crate = box(s, "Crate", {0, 2.6f, 0}, Vec3(1.0f));
    auto& body = crate.addComponent<RigidBody>();
    world.advance(2.5);
    ASSERT_TRUE(body.isSleeping());
    shelf.local().position.y = 1.0f;
    world.advance(1.0);
    EXPECT_NEAR(crate.local().position.y, 1.6f, 0.05f) << "follows the shelf down";
    world.advance(2.0);
    ASSERT_TRUE(body.isSleeping());
    shelf.setActive(false);
    world.advance(1.0);
    EXPECT_NEAR(crate.local().position.y, 0.5f, 0.05f) << "falls to the ground";
}

#include "engine/physics/joint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace engine::physics;

namespace {

// A horizontal rod 1 m long along +X whose left end sits at the origin.
Object& rod(Scene& s, const std::string& name, Vec3 leftEnd, float mass = 1.0f) {
    Object& o = s.createObject(name);
    o.local().position = leftEnd + Vec3(0.5f, 0.0f, 0.0f);
    o.addComponent<BoxCollider>(Vec3(1.0f, 0.1f, 0.1f));
    auto& body = o.addComponent<RigidBody>();
    body.mass = mass;
    body.angularDrag = 0.6f;  // limbs lose their swing, as a ragdoll's do
    return o;
}

// How far below the horizontal a rod hinged at its left end hangs, in degrees.
float droop(const Object& o) {
    Vec3 along = o.worldRotation() * Vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::asin(std::clamp(-along.y, -1.0f, 1.0f)));
}

}  // namespace

// A rod held to the world at its left end by each kind of joint, under gravity: it keeps
// its end at the anchor and droops only as far as the joint's limit lets it.
TEST(Joint, LimitsHoldARodUnderGravity) {
    struct Case {
        const char* what;
        bool cone;
        float limit;      // degrees; < 0: no limit
        float expectLow;  // droop after settling, degrees
        float expectHigh;
    };
    const Case cases[] = {
        {"hinge with a 30 degree stop", false, 30.0f, 24.0f, 36.0f},
        {"hinge without limits swings far below", false, -1.0f, 55.0f, 90.1f},
        {"cone-twist with a 40 degree cone", true, 40.0f, 33.0f, 47.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World world;
        Scene& s = world.scene();
        Object& r = rod(s, "Rod", Vec3(0.0f, 2.0f, 0.0f));
        if (c.cone) {
            auto& j = r.addComponent<ConeTwistJoint>();
            j.anchor = Vec3(-0.5f, 0.0f, 0.0f);
            j.axis = Vec3(1.0f, 0.0f, 0.0f);
            j.swingLimit1 = j.swingLimit2 = c.limit;
        } else {
            auto& j = r.addComponent<HingeJoint>();
            j.anchor = Vec3(-0.5f, 0.0f, 0.0f);
            j.axis = Vec3(0.0f, 0.0f, 1.0f);
            j.useLimits = c.limit >= 0.0f;
            j.lowerLimit = -c.limit;
            j.upperLimit = c.limit;
        }
        world.advance(4.0);
        EXPECT_TRUE(r.getComponent<Joint>()->isActive());
        Vec3 leftEnd = r.worldPosition() + r.worldRotation() * Vec3(-0.5f, 0.0f, 0.0f);
        EXPECT_LT(glm::length(leftEnd - Vec3(0.0f, 2.0f, 0.0f)), 0.05f);
        EXPECT_GE(droop(r), c.expectLow);
        EXPECT_LE(droop(r), c.expectHigh);
    }
}

// Two jointed rods hang from a kinematic post and come to rest: the chain stays joined and
// stops moving instead of jittering.
TEST(Joint, AChainSettlesAndStaysJoined) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& post = s.createObject("Post");
    post.local().position = Vec3(0.0f, 3.0f, 0.0f);
    post.addComponent<BoxCollider>(Vec3(0.2f));
    post.addComponent<RigidBody>().isKinematic = true;
    Object& upper = rod(s, "Upper", Vec3(0.0f, 3.0f, 0.0f));
    Object& lower = rod(s, "Lower", Vec3(1.0f, 3.0f, 0.0f));
    auto& shoulder = upper.addComponent<ConeTwistJoint>();
    shoulder.connectedBody = post.getComponent<RigidBody>();
    shoulder.anchor = Vec3(-0.5f, 0.0f, 0.0f);
    shoulder.swingLimit1 = shoulder.swingLimit2 = 100.0f;
    auto& elbow = lower.addComponent<HingeJoint>();
    elbow.connectedBody = upper.getComponent<RigidBody>();
    elbow.anchor = Vec3(-0.5f, 0.0f, 0.0f);
    elbow.axis = Vec3(0.0f, 0.0f, 1.0f);
    elbow.lowerLimit = -90.0f;
    elbow.upperLimit = 90.0f;

    for (auto* o : {&upper, &lower}) o->getComponent<RigidBody>()->drag = 0.5f;
    world.advance(12.0);
    Vec3 upperEnd = upper.worldPosition() + upper.worldRotation() * Vec3(0.5f, 0.0f, 0.0f);
    Vec3 lowerStart = lower.worldPosition() + lower.worldRotation() * Vec3(-0.5f, 0.0f, 0.0f);
    EXPECT_LT(glm::length(upperEnd - lowerStart), 0.05f);
    EXPECT_LT(lower.worldPosition().y, 2.0f);  // it swung down
    float speed = glm::length(lower.getComponent<RigidBody>()->velocity());
    EXPECT_LT(speed, 0.1f);
}

// Joints come and go with their bodies: two kinematic bodies are not joined; a body that
// goes away takes the joint out, and the other falls freely without a crash.
TEST(Joint, FollowsItsBodiesInAndOutOfTheWorld) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& a = rod(s, "A", Vec3(0.0f, 5.0f, 0.0f));
    Object& b = rod(s, "B", Vec3(1.0f, 5.0f, 0.0f));
    a.getComponent<RigidBody>()->isKinematic = true;
    b.getComponent<RigidBody>()->isKinematic = true;
    auto& j = b.addComponent<HingeJoint>();
    j.connectedBody = a.getComponent<RigidBody>();
    j.anchor = Vec3(-0.5f, 0.0f, 0.0f);
    j.axis = Vec3(0.0f, 0.0f, 1.0f);
    world.frames(3);
    EXPECT_FALSE(j.isActive());

    b.getComponent<RigidBody>()->isKinematic = false;
    world.frames(3);
    EXPECT_TRUE(j.isActive());
    world.advance(1.0);
    EXPECT_GT(b.worldPosition().y, 4.0f);  // held by the hinge, not falling
    EXPECT_LT(b.worldPosition().y, 4.9f);  // but swinging down about it

    s.destroy(a);
    world.frames(2);
    EXPECT_FALSE(j.isActive());
    float before = b.worldPosition().y;
    world.advance(0.5);
    EXPECT_LT(b.worldPosition().y, before - 0.5f);
}

// The rest pose taken while a ragdoll is built stays the reference for its limits, even
// when the bodies are placed differently before the joint first joins the world.
TEST(Joint, CapturedRestPoseIsTheReferenceForLimits) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& r = rod(s, "Rod", Vec3(0.0f, 2.0f, 0.0f));
    r.getComponent<RigidBody>()->useGravity = false;
    auto& j = r.addComponent<HingeJoint>();
    j.anchor = Vec3(-0.5f, 0.0f, 0.0f);
    j.axis = Vec3(0.0f, 0.0f, 1.0f);
    j.lowerLimit = -10.0f;
    j.upperLimit = 10.0f;
    j.captureRestPose();
    // Swung 60 degrees about the anchor before the first step: the hinge brings it back
    // within 10 degrees of where it was captured.
    Quat turn = glm::angleAxis(glm::radians(-60.0f), Vec3(0.0f, 0.0f, 1.0f));
    r.local().rotation = turn;
    r.local().position = Vec3(0.0f, 2.0f, 0.0f) + turn * Vec3(0.5f, 0.0f, 0.0f);
    world.advance(3.0);
    EXPECT_LE(std::fabs(droop(r)), 12.0f);
}

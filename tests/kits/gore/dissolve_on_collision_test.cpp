/*
 * Sets two overlapping trigger pads to wait for the same tag, then brings in a box with another
 * tag and after it one with the wanted tag. The first box must leave both pads idle; the second
 * must be taken by exactly one of them.
 */
#include "kits/gore/dissolve_on_collision.h"

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "tests/kits/gore/dissolve_fixture.h"

using namespace engine;
using namespace gore;
using gore_test::DissolveWorld;
using gore_test::setUp;

// Only an object with the wanted tag dissolves, and it loses the tag so that no second
// dissolver takes it; the first hides itself and stops reacting.
TEST(Dissolve, OnCollisionWithATagTakesOnlyThatTagOnce) {
    DissolveWorld w;
    auto pad = [&](const std::string& name, Vec3 at) -> DissolveOnCollision& {
        Object& p = w.scene().createObject(name);
        p.local().position = at;
        p.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(1.0f)), w.shared);
        p.addComponent<physics::BoxCollider>(Vec3(2.0f)).isTrigger = true;
        auto& d = p.addComponent<DissolveOnCollision>();
        setUp(d, render::texture("Noise"));
        d.checkForTag = true;
        d.objectTag = "Ball";
        return d;
    };
    auto& first = pad("First", Vec3(0.0f));
    // Only half a unit behind the first pad, so the ball added later lies within reach of both and
    // they compete for it.
    auto& second = pad("Second", Vec3(0.0f, 0.0f, 0.5f));
    Object& stranger = w.thing("Stranger", Vec3(0.0f, 0.3f, 0.0f));
    stranger.setTag("Crate");
    // Kinematic, so gravity does not carry it out of the pads while the frames run.
    stranger.addComponent<physics::RigidBody>().isKinematic = true;
    w.world.frames(3);
    EXPECT_FALSE(first.collided || second.collided);

    Object& ball = w.thing("Ball", Vec3(0.0f, -0.3f, 0.0f));
    ball.setTag("Ball");
    ball.addComponent<physics::RigidBody>().isKinematic = true;
    w.world.frames(3);
    // The bools add up as integers: 0 would mean no pad reacted, 2 that both took the ball. Which
    // pad wins is left open.
    EXPECT_EQ(first.collided + second.collided, 1);
    DissolveOnCollision& taker = first.collided ? first : second;
    EXPECT_EQ(taker.collidedObject.get(), &ball);
    EXPECT_EQ(ball.tag(), "Untagged");
    EXPECT_FALSE(taker.object().getComponent<render::MeshRenderer>()->isEnabled());
    EXPECT_FALSE(taker.object().getComponent<physics::Collider>()->isEnabled());
    EXPECT_TRUE(taker.dissolve);
    EXPECT_EQ(ball.getComponent<render::MeshRenderer>()->material().shader(), "dissolve");
}

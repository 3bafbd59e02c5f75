/*
 * Steps a small world by frames to check that a collider entering one trigger volume enables a
 * second collider that starts disabled, and that the second stays enabled after the first volume
 * is empty again.
 */
#include "game/combat/edge_climb_trigger_activate.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace ridgeline;

TEST(EdgeClimbTriggerActivate, AnyColliderEnteringArmsTheOtherTriggerForGood) {
    engine::testing::World world;
    physics::BoxCollider* armed = nullptr;
    Object* walker = nullptr;
    world.loadScene([&](Scene& s) {
        Object& t = s.createObject("Trigger");
        t.addComponent<physics::BoxCollider>(Vec3(2.0f)).isTrigger = true;
        Object& other = s.createObject("Edge");
        other.local().position = {20.0f, 0.0f, 0.0f};
        armed = &other.addComponent<physics::BoxCollider>(Vec3(1.0f));
        armed->isTrigger = true;
        armed->setEnabled(false);
        t.addComponent<EdgeClimbTriggerActivate>().triggerToActivate = armed;
        walker = &s.createObject("Walker");
        // Starting 10 units out keeps the walker clear of the trigger, so the first check sees the
        // state before any entry; the later move to the origin makes the overlap.
        walker->local().position = {10.0f, 0.0f, 0.0f};
        walker->addComponent<physics::BoxCollider>(Vec3(0.5f));
    });
    world.frames(3);
    EXPECT_FALSE(armed->isEnabled());
    walker->local().position = {0.0f, 0.0f, 0.0f};
    world.frames(3);
    EXPECT_TRUE(armed->isEnabled());
    walker->local().position = {10.0f, 0.0f, 0.0f};
    world.frames(3);
    EXPECT_TRUE(armed->isEnabled());
}

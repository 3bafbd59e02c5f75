/*
 * Lets Rotator and rotation turn for half a second of game time, then stops the clock and checks
 * that the angle no longer changes.
 */
#include "game/presentation/rotator.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "game/presentation/rotation.h"

using namespace engine;
using namespace ridgeline;

TEST(Rotator, SpinnersTurnOnGameTimeAndStopWhilePaused) {
    engine::testing::World world;
    Object *a = nullptr, *b = nullptr;
    world.loadScene([&](Scene& s) {
        a = &s.createObject("A");
        a->addComponent<Rotator>();
        b = &s.createObject("B");
        b->addComponent<rotation>();
    });
    world.advance(0.5);
    // This is the size of the whole turn in degrees, whatever its axis.
    auto yaw = [](Object* o) { return glm::degrees(glm::angle(o->local().rotation)); };
    // 35 degrees in 0.5 s is 70 a second; the tolerance covers about one frame's turn.
    EXPECT_NEAR(yaw(a), 35.0f, 1.5f);
    EXPECT_NEAR(yaw(b), 25.0f, 1.5f);
    world.engine().clock().setTimeScale(0.0f);
    const float held = yaw(a);
    world.frames(30);
    EXPECT_FLOAT_EQ(yaw(a), held);
}

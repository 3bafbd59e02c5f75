/*
 * Moves the player with simulated input over steps, slopes and under a roof, and damages him down
 * to death. Each test lets the player settle or start with some frames, sets an axis or button
 * that stays held, advances time and then reads the position or state. Heights refer to the centre
 * of the body, which rests 0.9 above the ground when standing.
 */
#include "kits/shooter/first_person_controller.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/weapon_manager.h"

using namespace shooter;
using engine::Vec3;

TEST(FirstPersonController, WalksClimbsStepsAndStopsAtWalls) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    fixture::wall(s, {0, 0.15f, -4}, {4, 0.3f, 2});     // a 0.3 step: walked up
    fixture::wall(s, {0, 1.5f, -12}, {4, 3.0f, 0.5f});  // a wall
    auto parts = fixture::player(s);
    FirstPersonController& p = *parts.controller;
    world.advance(0.5);
    // The player must have settled on the ground before walking, so that the later heights are
    // measured from a known start.
    EXPECT_TRUE(p.isGrounded());
    EXPECT_NEAR(p.object().worldPosition().y, 0.9f, 0.05f);
    world.engine().input().setAxis("Vertical", 1.0f);
    world.advance(1.0);
    // The step's top is at 0.3, so the centre rises from 0.9 to 1.2.
    EXPECT_NEAR(p.object().worldPosition().y, 1.2f, 0.06f) << "on the step";
    world.advance(4.0);
    // The wall's near face is half its thickness in front of its centre, at -11.75, and the body
    // stops one radius short of it.
    EXPECT_NEAR(p.object().worldPosition().z, -12.0f + 0.25f + p.radius, 0.1f) << "against the wall";
    EXPECT_TRUE(p.isGrounded());
}

TEST(FirstPersonController, BelowOneHitPointRunsTheHookThenDies) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    FirstPersonController& p = *parts.controller;
    std::vector<std::string> order;
    p.onStart.connect([&](FirstPersonController& c) {
        // Maximum and current value are lowered together, so 60 is full health and the hits below
        // count from there.
        c.hitPoints = c.maxHitPoints = 60.0f;
        order.push_back("start");
    });
    p.onHitPointsBelowOne.connect([&](FirstPersonController& c) {
        EXPECT_FALSE(c.isDead()) << "the hook runs before the death handling";
        order.push_back("below one");
    });
    p.onDeath.connect([&](FirstPersonController&) { order.push_back("death"); });
    world.frame();
    EXPECT_FLOAT_EQ(p.hitPoints, 60.0f);
    // 60 - 59 leaves exactly 1, which still counts as alive; the next hit of 0.2 leaves 0.8, and
    // below 1 means death even though it is above zero.
    p.applyDamage(59.0f, {0, 0, -5});
    EXPECT_FALSE(p.isDead()) << "one point left is still alive";
    p.applyDamage(0.2f, {0, 0, -5});
    EXPECT_TRUE(p.isDead());
    // A hit after death must add nothing to the order list, which is compared as a whole on the
    // next line.
    p.applyDamage(10.0f, {0, 0, -5});
    EXPECT_EQ(order, (std::vector<std::string>{"start", "below one", "death"}));
    EXPECT_TRUE(parts.weapons->isHolstered());

    // The view drops and the controls no longer move or turn the player.
    Vec3 at = p.object().worldPosition();
    float eye = parts.camera->local().position.y;
    world.engine().input().setAxis("Vertical", 1.0f);
    // Walking and turning are both tried, as each is a control of its own that death has to cut
    // off.
    world.engine().input().addAxisDelta("Mouse X", 10.0f);
    world.advance(1.5);
    EXPECT_NEAR(glm::distance(p.object().worldPosition(), at), 0.0f, 0.02f);
    // The camera's local height is used, so the drop is that of the view and not of the body,
    // which stays where it died.
    EXPECT_LT(parts.camera->local().position.y, eye - 0.8f);
}

TEST(FirstPersonController, ClimbsWalkableSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{25.0f, true}, Case{40.0f, true}, Case{60.0f, false}}) {
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        // The ramp turns about its centre, so the centre is raised by half the length times sin t,
        // then lowered by half the thickness over cos t to bring the top surface down to the
        // ground at the low end. At 25 degrees that is 2.96 - 0.22 = 2.74 up and 8.34 m ahead.
        const float length = 14.0f, thick = 0.4f, t = glm::radians(c.degrees);
        engine::Object& ramp = fixture::wall(s, {0.0f, 0.0f, 0.0f}, {4.0f, thick, length});
        ramp.local().rotation = engine::eulerDegrees(c.degrees, 0.0f, 0.0f);  // rising away from the player
        // The low end meets the ground 2 m ahead of the player.
        ramp.local().position = {0.0f, length * 0.5f * std::sin(t) - thick * 0.5f / std::cos(t),
                                 -2.0f - length * 0.5f * std::cos(t)};
        auto parts = fixture::player(s);
        world.advance(0.3);
        world.engine().input().setAxis("Vertical", 1.0f);
        world.advance(2.5);
        // On flat ground this is 0.9, so above 2.0 means a climb of more than 1.1 m, while the
        // limit of 1.5 leaves the steep ramp a little room for a partial rise at its foot.
        float y = parts.controller->object().worldPosition().y;
        if (c.climbs)
            EXPECT_GT(y, 2.0f) << c.degrees << " degrees";
        else
            EXPECT_LT(y, 1.5f) << c.degrees << " degrees";
    }
}

TEST(FirstPersonController, CrouchesAndOnlyStandsWhereThereIsRoom) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    FirstPersonController& p = *parts.controller;
    auto& in = world.engine().input();
    world.advance(0.3);
    in.setButton("Crouch", true);
    world.advance(0.5);
    EXPECT_TRUE(p.isCrouching());
    EXPECT_LT(parts.camera->worldPosition().y, 1.2f) << "the eye came down";
    // A low roof over the crouching player: letting go does not stand him up into it.
    fixture::wall(s, {0.0f, 1.6f, 0.0f}, {4.0f, 0.4f, 4.0f});
    // The roof reaches from 1.4 to 1.8, above the crouching body but across the standing eye at
    // 1.7. It gets a frame in the world before the button is released.
    world.frame();
    in.setButton("Crouch", false);
    world.advance(0.5);
    // The button is up, yet the crouch stays until there is room.
    EXPECT_TRUE(p.isCrouching());
    // Fixture walls are all named "Wall" and the roof is the only one here, so the search finds
    // it.
    s.destroy(*s.findObject("Wall"));
    // No new input is given: the player stands up by himself once the space is free.
    world.advance(0.5);
    EXPECT_FALSE(p.isCrouching());
    EXPECT_NEAR(parts.camera->worldPosition().y, 1.7f, 0.05f);
}

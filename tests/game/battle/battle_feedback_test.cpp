/*
 * Puts a player on a flat range and checks what the battle feedback shows: a banner for a kill, a
 * marker for the side a hit came from, and marks for soldiers who are shooting. The fixture builds
 * ground, player and feedback in that order, since the feedback is given references to the
 * player's parts. Each test then causes one event, steps the world for the feedback to react, and
 * mostly waits two seconds to see the display go again.
 */
#include "game/battle/battle_feedback.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/testing/world.h"
#include "game/data/layers.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/weapon_manager.h"

using namespace ridgeline;
using engine::Vec3;

namespace {

struct Range {
    engine::testing::World world;
    // Initialised from world, so it must stay declared after it.
    engine::Scene& s = world.scene();
    shooter::PlayerParts parts;
    BattleFeedback* feedback = nullptr;
    Range() {
        engine::Object& g = s.createObject("Ground");
        g.setLayer(layers::ground);
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the
        // soldiers are placed at.
        g.local().position = {0.0f, -0.5f, 0.0f};
        g.addComponent<engine::physics::BoxCollider>(Vec3(200.0f, 1.0f, 200.0f));
        shooter::PlayerSetup setup;
        setup.position = {0.0f, 0.9f, 0.0f};
        setup.hud = false;
        setup.slots = {shooter::WeaponKind::Pistol, shooter::WeaponKind::AssaultRifle};
        setup.carried = {true, true};
        // The kill test relies on the assault rifle, the second slot, being in hand from the
        // start.
        setup.firstWeapon = 1;
        parts = shooter::buildPlayer(s, setup);
        feedback = &buildBattleFeedback(s, parts.controller->object(), *parts.controller, *parts.weapons,
                                        *parts.look);
    }
};

}  // namespace

TEST(BattleFeedback, AKillShowsTheBannerForAMomentAndAHitOnlyDoesNot) {
    Range r;
    shooter::SoldierSetup setup;
    setup.name = "Target";
    setup.position = {0, 0, -15};
    setup.yaw = 180.0f;
    setup.hitPoints = 30.0f;  // one rifle round in the chest does not kill, two do
    auto& soldier = shooter::buildSoldier(r.s, setup);
    soldier.object().getComponent<shooter::EnemyAttack>()->damage = 0.0f;
    // The handler sets the same yaw and pitch again on each onFrame signal, so nothing else that
    // turns the view can pull the aim off the target. One degree down lowers the line by about
    // 0.26 over the 15 units to him.
    r.parts.look->onFrame.connect([](shooter::LookControl& l) { l.setYawPitch(0.0f, -1.0f); });
    r.world.advance(1.0);
    shooter::Weapon& rifle = *r.parts.weapons->current();
    // With no spread the round follows the aim line, which makes hit or miss repeatable.
    rifle.spread = rifle.sprayPerShot = 0.0f;
    // One round of 20 stays under the 30 hit points, two make 40 and exceed them.
    rifle.damage = 20;
    r.world.engine().input().tapButton("Fire1");
    r.world.frames(2);
    // Proves that the round struck. After a miss the banner would be hidden too, and the check
    // below would pass for the wrong reason.
    ASSERT_LT(soldier.hitPoints, 30.0f);
    EXPECT_FALSE(r.feedback->bannerShown()) << "a hit is not a kill";
    r.world.advance(0.3);
    r.world.engine().input().tapButton("Fire1");
    r.world.frames(2);
    ASSERT_TRUE(soldier.isDead());
    EXPECT_TRUE(r.feedback->bannerShown());
    r.world.advance(2.0);
    EXPECT_FALSE(r.feedback->bannerShown()) << "the banner goes again";
}

TEST(BattleFeedback, TheDamageMarkerPointsToWhereTheHitCameFrom) {
    struct Case {
        Vec3 from;
        float bearing;
    };
    // The player looks along -Z; bearings run clockwise from straight ahead.
    const Case cases[] = {
        {{0, 1, -20}, 0.0f}, {{20, 1, 0}, 90.0f}, {{-20, 1, 0}, -90.0f}, {{1, 1, 20}, 177.0f}};
    // Each case gets its own Range, so a marker left from the last hit cannot affect the next
    // bearing.
    for (const Case& c : cases) {
        Range r;
        r.world.frames(2);
        r.parts.controller->applyDamage(1.0f, c.from);
        r.world.frame();
        SCOPED_TRACE(c.bearing);
        // Sizes are compared first and signs apart, because straight ahead and straight behind a
        // tiny turn can flip the sign. The last case shows it: 1 to the right and 20 back is about
        // 177 degrees, close to where +180 meets -180.
        EXPECT_NEAR(std::fabs(r.feedback->damageBearing()), std::fabs(c.bearing), 4.0f);
        if (std::fabs(c.bearing) > 1.0f && std::fabs(c.bearing) < 170.0f) {
            EXPECT_EQ(r.feedback->damageBearing() > 0.0f, c.bearing > 0.0f) << "the right side";
        }
        ASSERT_NE(r.feedback->damageIndicator.get(), nullptr);
        EXPECT_TRUE(r.feedback->damageIndicator->activeInHierarchy());
        r.world.advance(2.0);
        EXPECT_FALSE(r.feedback->damageIndicator->activeInHierarchy()) << "fades out";
    }
}

TEST(BattleFeedback, MarksTheSoldiersShootingAtThePlayerAndOnlyThem) {
    Range r;
    auto soldier = [&r](const char* name, Vec3 at, float yaw) {
        shooter::SoldierSetup setup;
        setup.name = name;
        setup.position = at;
        setup.yaw = yaw;
        auto& s = shooter::buildSoldier(r.s, setup);
        // He still fires, but the player loses no health, so the player survives the four seconds
        // of the test.
        s.object().getComponent<shooter::EnemyAttack>()->damage = 0.0f;
        return &s;
    };
    // A yaw of 0 looks along -Z and 180 along +Z. This soldier at z = -20 therefore faces the
    // player at the origin, while the other at z = -60 looks further away from him.
    soldier("Facing", {3, 0, -20}, 180.0f);  // sees the player and opens fire
    soldier("Away", {-30, 0, -60}, 0.0f);    // on patrol, back turned, far
    r.world.advance(4.0);
    EXPECT_EQ(r.feedback->shootersMarked(), 1);
}

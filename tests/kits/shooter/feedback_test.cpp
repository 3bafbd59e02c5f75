// What the player's shots tell him, ammunition on the ground, and enemy misses that miss.
#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/ammo_pickup.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/shooter/weapon_manager.h"

using namespace shooter;
using engine::Vec3;

// Fires one shot at a soldier 40 m away with a range that is either too short or ample, and checks
// that the crosshair, the shot result, the damage, the hit marker and the puff all tell the same
// story.
TEST(ShotFeedback, AShotBeyondRangeFallsShortVisiblyAndTheCrosshairSaysSo) {
    struct Case {
        float range;
        bool reaches;
    };
    for (const Case c : {Case{30.0f, false}, Case{150.0f, true}}) {
        SCOPED_TRACE(c.range);
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        // Built by hand because the fixture's player has no HUD, and the HUD is half of what is
        // tested here.
        PlayerSetup setup;
        setup.position = {0.0f, 0.9f, 0.0f};
        setup.slots = {WeaponKind::Pistol, WeaponKind::AssaultRifle};
        setup.carried = {true, true};
        setup.firstWeapon = 1;
        auto parts = buildPlayer(s, setup);
        auto& soldier = buildSoldier(s, fixture::soldier("Far", {0, 0, -40}, 0.0f));
        // A soldier that does no damage and does not think cannot move or change the result
        // between the two cases.
        soldier.object().getComponent<EnemyAttack>()->damage = 0.0f;
        soldier.object().getComponent<EnemyAI>()->setEnabled(false);  // stands still, back turned
        // Set again every frame so the aim cannot drift. Half a degree down lowers the ray by
        // about 0.35 m over 40 m, from eye height to the soldier's upper body.
        parts.look->onFrame.connect([](LookControl& l) { l.setYawPitch(0.0f, -0.5f); });
        world.advance(1.0);
        Weapon& rifle = *parts.weapons->current();
        rifle.range = c.range;
        // With no spread the shot goes exactly where the view points, so range is the only
        // difference between the cases.
        rifle.spread = rifle.sprayPerShot = 0.0f;
        Weapon::ShotResult last;
        // Keeps a copy of the latest result; last must outlive the shot, as the listener holds a
        // reference to it.
        rifle.onShotResult.connect([&last](Weapon&, const Weapon::ShotResult& r) { last = r; });
        // The HUD needs a frame to see the range that was just changed.
        world.frame();
        EXPECT_EQ(parts.hud->targetOutOfReach(), !c.reaches) << "crosshair grey over a target out of reach";
        float before = soldier.hitPoints;
        world.engine().input().tapButton("Fire1");
        world.frames(2);
        // Exactly one shot, so the result and the damage below belong to it.
        ASSERT_EQ(rifle.shotsFired(), 1);
        EXPECT_EQ(last.beyondRange, !c.reaches);
        EXPECT_EQ(last.hitCharacter, c.reaches);
        EXPECT_EQ(soldier.hitPoints < before, c.reaches);
        EXPECT_EQ(parts.hud->hitMarkerShown(), c.reaches);
        engine::Object* puff = s.findObject("MissPuff");
        EXPECT_EQ(puff != nullptr, !c.reaches);
        if (puff) {
            // The puff appears where the bullet gives out, so its distance from the eye, taken as
            // 1.6 above the origin, is the range itself: about 30 m in the short case.
            EXPECT_NEAR(glm::distance(puff->worldPosition(), Vec3(0, 1.6f, 0)), c.range, 1.0f);
        }
    }
}

TEST(AmmoPickup, WalkingOverItFillsEveryCarriedGunsReserveOnce) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s, {0, 0.9f, 0});
    // Lies 4 m ahead, and the first frames show that it does nothing from there.
    AmmoPickup& pouch = dropAmmo(s, {0, 0, -4});
    world.frames(3);
    Weapon& rifle = *parts.weapons->slot(1);
    Weapon& pistol = *parts.weapons->slot(0);
    Weapon& sniper = *parts.weapons->slot(2);  // not carried
    // Read before the pickup, so the checks measure the gain and do not depend on the starting
    // reserves.
    const int rifleBefore = rifle.reserveAmmo, pistolBefore = pistol.reserveAmmo,
              sniperBefore = sniper.reserveAmmo;
    EXPECT_FALSE(pouch.taken()) << "4 m away";
    // Puts the player 0.3 m to the side of the pouch: close is enough, an exact match is not
    // needed.
    parts.controller->object().setWorldPosition({0.3f, 0.9f, -4});
    world.frames(2);
    // Each carried gun gains one of its own magazines, so the amounts differ between rifle and
    // pistol.
    EXPECT_EQ(rifle.reserveAmmo, rifleBefore + rifle.magazineSize);
    EXPECT_EQ(pistol.reserveAmmo, pistolBefore + pistol.magazineSize);
    EXPECT_EQ(sniper.reserveAmmo, sniperBefore);
    EXPECT_EQ(s.findObject("AmmoPouch"), nullptr) << "gone once taken";
    // The player is still standing on the spot, so a pouch that stayed active would fill the
    // reserve again.
    world.frames(3);
    EXPECT_EQ(rifle.reserveAmmo, rifleBefore + rifle.magazineSize) << "taken once";
}

TEST(EnemyAttack, AMissNeverLandsOnThePlayer) {
    // Crouching changes the player's height, so a miss aimed past a standing body has to clear the
    // lower one too.
    for (bool crouched : {false, true}) {
        SCOPED_TRACE(crouched ? "crouched" : "standing");
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        auto parts = fixture::player(s, {0, 0.9f, 0});
        if (crouched) world.engine().input().setButton("Crouch", true);
        auto& soldier = buildSoldier(s, fixture::soldier("Poor shot", {0, 0, -10}, 180.0f));
        auto* attack = soldier.object().getComponent<EnemyAttack>();
        // Zero for both, because minimumAccuracy would otherwise keep some chance of a hit.
        attack->accuracy = attack->minimumAccuracy = 0.0f;
        attack->burstPauseMin = attack->burstPauseMax = 0.1f;
        world.advance(20.0);
        EXPECT_GT(attack->shotsFired(), 50);
        // The soldier's own count and the player's health are both checked, so a shot counted as a
        // miss that still did damage would be caught.
        EXPECT_EQ(attack->hits(), 0);
        EXPECT_FLOAT_EQ(parts.controller->hitPoints, 100.0f);
    }
}

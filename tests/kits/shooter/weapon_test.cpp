/*
 * Plays the weapons through a headless world: input is pressed, frames are stepped, and the
 * results are read from shot counts, ammunition, the soldier's hit points, the camera and the HUD.
 * The tests usually advance the world first so that the held weapon is raised and can fire, then
 * change its settings, then tap or hold the fire button. Where aim matters, a look->onFrame
 * handler fixes the view on every frame and spread is set to zero, so that a shot's path can be
 * worked out beforehand.
 */
#include "kits/shooter/weapon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "fixture.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/shooter/weapon_manager.h"

using namespace shooter;
using engine::Vec3;

TEST(Weapon, FiresAtItsRateEmptiesTheMagazineAndReloadsFromReserve) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    world.advance(1.0);  // raised and ready
    Weapon& rifle = *parts.weapons->current();
    // Small numbers make the whole run traceable: 10 loaded and 15 in reserve give 25 rounds,
    // fired as 10, 10 and 5 with two reloads between them.
    rifle.magazineSize = rifle.ammoInMagazine = 10;
    rifle.reserveAmmo = 15;
    rifle.fireRate = 10.0f;
    rifle.reloadTime = 1.0f;
    auto& in = world.engine().input();
    in.setButton("Fire1", true);
    // At ten a second, shots fall at about 0, 0.1 and so on to 0.5 s, which makes six. The
    // tolerance of one covers frame timing.
    world.advance(0.55);
    EXPECT_NEAR(rifle.shotsFired(), 6, 1) << "about ten a second";
    // The tenth shot falls at about 0.9 s, so at 1.15 s the one-second reload is still running.
    world.advance(0.6);
    EXPECT_EQ(rifle.shotsFired(), 10) << "the magazine holds ten";
    EXPECT_TRUE(rifle.isReloading()) << "an empty magazine reloads by itself";
    world.advance(1.1);
    // The trigger is still held, so the new magazine may already be partly used. Each shot moves
    // one round from the magazine to the shot count; with the first ten taken off, the sum stays
    // at ten.
    EXPECT_EQ(rifle.ammoInMagazine + rifle.shotsFired() - 10, 10 - 0) << "refilled";
    world.advance(3.0);
    EXPECT_EQ(rifle.shotsFired(), 25) << "every round, and not one more";
    EXPECT_EQ(rifle.reserveAmmo, 0);
    EXPECT_EQ(rifle.ammoInMagazine, 0);
    in.setButton("Fire1", false);
}

TEST(Weapon, SemiAutomaticFiresOncePerPress) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    parts.weapons->firstWeapon = 0;  // the pistol
    world.advance(1.0);
    Weapon& pistol = *parts.weapons->current();
    ASSERT_FALSE(pistol.automatic);
    auto& in = world.engine().input();
    in.setButton("Fire1", true);
    world.advance(1.0);
    EXPECT_EQ(pistol.shotsFired(), 1);
    in.setButton("Fire1", false);
    // The weapon has to see a frame with the button up, or the next tap would not count as a new
    // press.
    world.frame();
    in.tapButton("Fire1");
    world.advance(0.5);
    EXPECT_EQ(pistol.shotsFired(), 2);
}

TEST(Weapon, HitscanDamagesTheBodyPartItHits) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    auto& soldier = buildSoldier(s, fixture::soldier("Target", {0, 0, -15}, 180.0f));
    // Straight at the chest: the torso counts the weapon's damage once.
    parts.look->onFrame.connect([](LookControl& l) { l.setYawPitch(0.0f, -1.0f); });
    world.advance(1.0);
    Weapon& rifle = *parts.weapons->current();
    rifle.spread = rifle.sprayPerShot = 0.0f;
    float before = soldier.hitPoints;
    world.engine().input().tapButton("Fire1");
    world.frames(2);
    EXPECT_EQ(rifle.shotsFired(), 1);
    EXPECT_FLOAT_EQ(before - soldier.hitPoints, static_cast<float>(rifle.damage));
}

TEST(Weapon, AutomaticFireShootsOnlyAtTheThreeTags) {
    // One wall straight ahead of the player, and whether the rifle should shoot at it without a
    // press.
    struct Case {
        const char* tag;
        float distance;
        bool automatic;
        bool fires;
    };
    const Case cases[] = {
        {"Metal", 20.0f, true, true},     {"Flesh", 20.0f, true, true},  {"HitBox", 20.0f, true, true},
        {"Untagged", 20.0f, true, false}, {"Stone", 20.0f, true, false}, {"Enemy", 20.0f, true, false},
        {"Metal", 200.0f, true, false},  // beyond the rifle's range
        {"Metal", 20.0f, false, false},  // manual mode: only the fire control shoots
    };
    for (const auto& c : cases) {
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        auto parts = fixture::player(s);
        fixture::wall(s, {0, 1.5f, -c.distance}, {6, 3, 0.5f}, c.tag);
        bool mode = c.automatic;
        parts.weapons->automaticFireMode = [&mode] { return mode; };
        // No button is touched here, so any shot comes from the automatic mode. The time covers
        // raising the rifle as well as firing.
        world.advance(1.5);
        EXPECT_EQ(parts.weapons->current()->shotsFired() > 0, c.fires) << c.tag << " at " << c.distance;
    }
}

TEST(Weapon, AutomaticFireRayStartsAheadOfTheCameraAlongItsView) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    world.advance(0.5);
    Weapon& rifle = *parts.weapons->current();
    Vec3 origin, dir;
    ASSERT_TRUE(rifle.automaticFireRay(origin, dir));
    Vec3 cam = parts.camera->worldPosition();
    // The ray should start as far ahead of the camera as the camera is from a point 0.8 above the
    // controller's object.
    float ahead = glm::distance(parts.controller->object().worldPosition() + Vec3(0, 0.8f, 0), cam);
    EXPECT_NEAR(glm::distance(origin, cam), ahead, 1e-4f);
    // When that distance is zero, origin and camera coincide and normalizing their difference
    // would divide by zero. The tiny forward term gives it a direction without disturbing a real
    // offset.
    EXPECT_NEAR(
        glm::dot(glm::normalize(origin - cam + parts.camera->forward() * 1e-6f), parts.camera->forward()),
        1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(dir - parts.camera->forward()), 0.0f, 1e-5f) << "no spray before the first shot";
}

TEST(Weapon, SniperScopeZoomsTheCameraWhileAiming) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    // Without this flag the first frame would pass over slot 2 and hold a carried weapon instead.
    parts.weapons->slot(2)->carried = true;
    parts.weapons->firstWeapon = 2;
    world.advance(0.5);
    auto* camera = parts.camera->getComponent<engine::render::Camera>();
    world.engine().input().setButton("Aim", true);
    world.frames(2);
    EXPECT_TRUE(parts.weapons->isScoped());
    // The scope's field of view must be exact after two frames, while the way back gets half a
    // second and half a degree of tolerance.
    EXPECT_FLOAT_EQ(camera->fieldOfView, parts.weapons->current()->scopeFieldOfView);
    EXPECT_LT(parts.look->effectiveSensitivity(), parts.look->sensitivity) << "aim steadies in the scope";
    world.engine().input().setButton("Aim", false);
    world.advance(0.5);
    EXPECT_FALSE(parts.weapons->isScoped());
    EXPECT_NEAR(camera->fieldOfView, parts.weapons->normalFieldOfView, 0.5f);
}

TEST(ShotFeedback, AShotBeyondRangeFallsShortVisiblyAndTheCrosshairSaysSo) {
    struct Case {
        float range;
        bool reaches;
    };
    // The soldier stands 40 m away, so a range of 30 falls short and 150 reaches him.
    for (const Case c : {Case{30.0f, false}, Case{150.0f, true}}) {
        SCOPED_TRACE(c.range);
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        PlayerSetup setup;
        setup.position = {0.0f, 0.9f, 0.0f};
        setup.slots = {WeaponKind::Pistol, WeaponKind::AssaultRifle};
        setup.carried = {true, true};
        setup.firstWeapon = 1;
        auto parts = buildPlayer(s, setup);
        auto& soldier = buildSoldier(s, fixture::soldier("Far", {0, 0, -40}, 0.0f));
        soldier.object().getComponent<EnemyAttack>()->damage = 0.0f;
        soldier.object().getComponent<EnemyAI>()->setEnabled(false);  // stands still, back turned
        // Half a degree down over 40 m drops the aim by about 0.35 m, from an eye height of 1.6 m
        // to about 1.25 m.
        parts.look->onFrame.connect([](LookControl& l) { l.setYawPitch(0.0f, -0.5f); });
        world.advance(1.0);
        Weapon& rifle = *parts.weapons->current();
        rifle.range = c.range;
        rifle.spread = rifle.sprayPerShot = 0.0f;
        Weapon::ShotResult last;
        rifle.onShotResult.connect([&last](Weapon&, const Weapon::ShotResult& r) { last = r; });
        // The range was changed after the HUD's last update, so the crosshair needs another frame
        // before it is read.
        world.frame();
        EXPECT_EQ(parts.hud->targetOutOfReach(), !c.reaches) << "crosshair grey over a target out of reach";
        float before = soldier.hitPoints;
        world.engine().input().tapButton("Fire1");
        world.frames(2);
        ASSERT_EQ(rifle.shotsFired(), 1);
        EXPECT_EQ(last.beyondRange, !c.reaches);
        EXPECT_EQ(last.hitCharacter, c.reaches);
        EXPECT_EQ(soldier.hitPoints < before, c.reaches);
        EXPECT_EQ(parts.hud->hitMarkerShown(), c.reaches);
        engine::Object* puff = s.findObject("MissPuff");
        EXPECT_EQ(puff != nullptr, !c.reaches);
        if (puff) {
            // The puff belongs where the shot gave out: about 30 m from the eye, not at the
            // soldier.
            EXPECT_NEAR(glm::distance(puff->worldPosition(), Vec3(0, 1.6f, 0)), c.range, 1.0f);
        }
    }
}

// The shotgun pays inside a room and not across a street: every pellet at full damage
// close in, less with distance, nothing at 35 m.
TEST(Weapon, ShotgunPelletsFallOffWithDistanceAndStopShortOf35Metres) {
    struct Case {
        float distance;
        float lowestShare, highestShare;  // of all pellets at full damage
    };
    // All pellets count in full at 5 m, between 40 and 80 percent of the damage is left at 18 m,
    // and none arrives at 35 m.
    const Case cases[] = {{5.0f, 1.0f, 1.0f}, {18.0f, 0.4f, 0.8f}, {35.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        PlayerSetup setup;
        setup.position = {0.0f, 0.9f, 0.0f};
        setup.hud = false;
        setup.slots = {WeaponKind::Pistol, WeaponKind::Shotgun};
        setup.carried = {true, true};
        auto parts = buildPlayer(s, setup);
        auto& soldier = buildSoldier(s, fixture::soldier("Target", {0, 0, -c.distance}, 180.0f, 1000.0f));
        // At his chest (1.2 m up), whatever the distance: the torso counts a pellet once.
        engine::Object* eye = parts.camera;
        const float distance = c.distance;
        parts.look->onFrame.connect([eye, distance](LookControl& l) {
            // Worked out on every frame from the eye's current height. An eye at 1.6 m is 0.4 m
            // above the chest, which gives about 4.6 degrees down at 5 m and 0.65 at 35 m.
            const float drop = eye->worldPosition().y - 1.2f;
            l.setYawPitch(0.0f, -glm::degrees(std::atan2(drop, distance)));
        });
        world.advance(1.0);
        Weapon& gun = *parts.weapons->current();
        // The setup leaves firstWeapon at its default, so this makes sure that the shotgun is the
        // one in hand.
        ASSERT_EQ(gun.kind, WeaponKind::Shotgun);
        EXPECT_LT(gun.range, 35.0f);
        gun.spread = gun.sprayPerShot = 0.0f;  // every pellet on the chest
        const float before = soldier.hitPoints;
        world.engine().input().tapButton("Fire1");
        world.frames(2);
        ASSERT_EQ(gun.shotsFired(), 1);
        // Damage is per pellet. With 8 pellets of 10 the full blast is 80, and a loss of 48 hit
        // points is a share of 0.6.
        const float full = static_cast<float>(gun.damage * gun.pellets);
        const float share = (before - soldier.hitPoints) / full;
        EXPECT_GE(share, c.lowestShare - 0.01f) << c.distance << " m";
        EXPECT_LE(share, c.highestShare + 0.01f) << c.distance << " m";
    }
}

TEST(Weapon, SpreadWidensOnTheMoveAndTightensWhenAimingAndEachKindKicksItsOwnWay) {
    for (WeaponKind kind : {WeaponKind::Pistol, WeaponKind::SubmachineGun, WeaponKind::AssaultRifle,
                            WeaponKind::Shotgun, WeaponKind::SniperRifle}) {
        // spreadFor takes moving, then aiming, and works on a bare Weapon with no world around it.
        // The third check keeps aiming on the move no wider than standing still without aiming.
        Weapon w;
        applyWeaponDefaults(w, kind);
        EXPECT_GT(w.spreadFor(true, false), w.spreadFor(false, false)) << weaponKindName(kind);
        EXPECT_LT(w.spreadFor(false, true), w.spreadFor(false, false)) << weaponKindName(kind);
        EXPECT_LE(w.spreadFor(true, true), w.spreadFor(false, false)) << weaponKindName(kind);
    }
    // The view settles at the held weapon's pace, not at one shared rate.
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    world.advance(1.0);
    Weapon& rifle = *parts.weapons->current();
    rifle.recoilRecovery = 2.5f;
    world.engine().input().tapButton("Fire1");
    world.frames(2);
    ASSERT_EQ(rifle.shotsFired(), 1);
    // The look control must have taken over the rifle's own value, set just before the shot.
    EXPECT_FLOAT_EQ(parts.look->recoilRecovery, 2.5f);
    EXPECT_GT(parts.look->pitch(), 0.0f) << "the shot kicked the view up";
}

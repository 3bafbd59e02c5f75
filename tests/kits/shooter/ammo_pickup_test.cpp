/*
 * Checks that stepping onto an ammo pouch adds one magazine to the reserve of each carried gun,
 * leaves a gun that is not carried as it was, and removes the pouch.
 */
#include "kits/shooter/ammo_pickup.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_manager.h"

using namespace shooter;
using engine::Vec3;

TEST(AmmoPickup, WalkingOverItFillsEveryCarriedGunsReserveOnce) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s, {0, 0.9f, 0});
    AmmoPickup& pouch = dropAmmo(s, {0, 0, -4});
    world.frames(3);
    Weapon& rifle = *parts.weapons->slot(1);
    Weapon& pistol = *parts.weapons->slot(0);
    Weapon& sniper = *parts.weapons->slot(2);  // not carried
    // Saved before the walk, so the checks compare gains and hold whatever reserves the guns start
    // with.
    const int rifleBefore = rifle.reserveAmmo, pistolBefore = pistol.reserveAmmo,
              sniperBefore = sniper.reserveAmmo;
    EXPECT_FALSE(pouch.taken()) << "4 m away";
    parts.controller->object().setWorldPosition({0.3f, 0.9f, -4});
    world.frames(2);
    EXPECT_EQ(rifle.reserveAmmo, rifleBefore + rifle.magazineSize);
    EXPECT_EQ(pistol.reserveAmmo, pistolBefore + pistol.magazineSize);
    EXPECT_EQ(sniper.reserveAmmo, sniperBefore);
    EXPECT_EQ(s.findObject("AmmoPouch"), nullptr) << "gone once taken";
    // The player still stands on the spot; a pouch that went on giving would add a second magazine
    // here.
    world.frames(3);
    EXPECT_EQ(rifle.reserveAmmo, rifleBefore + rifle.magazineSize) << "taken once";
}

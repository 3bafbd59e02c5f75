/*
 * Checks which weapon slot the player ends up holding, and what changes it afterwards. The carried
 * flags and firstWeapon are written first, the next frame sets up the slots from them, and select
 * or the input buttons then move the current index. Each world is fresh, so no held weapon leaks
 * from one case into another.
 */
#include "kits/shooter/weapon_manager.h"

#include <gtest/gtest.h>

#include "fixture.h"

using namespace shooter;
using engine::Vec3;

TEST(WeaponManager, SlotsSetBeforeStartDecideWhatIsHeld) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    WeaponManager& m = *parts.weapons;
    // As a game's loadout would, before the kit sets the slots up.
    m.slot(2)->carried = true;
    m.slot(2)->damage = 35;
    m.firstWeapon = 2;
    // The slots are set up during this first frame, so the writes above have to come before it.
    world.frame();
    EXPECT_EQ(m.currentIndex(), 2);
    EXPECT_EQ(m.current(), m.slot(2));
    EXPECT_EQ(m.current()->damage, 35);
    EXPECT_TRUE(m.slot(2)->object().activeSelf());
    EXPECT_FALSE(m.slot(1)->object().activeSelf()) << "only the held weapon is out";
    EXPECT_EQ(m.slot(-1), nullptr);
    EXPECT_EQ(m.slot(3), nullptr);
}

TEST(WeaponManager, StartHookRunsBeforeTheSlotsAreSetUp) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);
    WeaponManager& m = *parts.weapons;
    m.onStartBeforeSlots.connect([](WeaponManager& mm) {
        // Carries slots 0 and 2 and drops 1, the slot the fixture player would otherwise hold.
        for (int i = 0; i < mm.slotCount(); ++i) mm.slot(i)->carried = i != 1;
        mm.slot(2)->damage = 77;
        mm.firstWeapon = 2;
    });
    world.frame();
    EXPECT_EQ(m.currentIndex(), 2);
    EXPECT_EQ(m.current()->damage, 77);
    EXPECT_FALSE(m.select(1)) << "no longer carried";
    EXPECT_TRUE(m.select(0));
    EXPECT_EQ(m.currentIndex(), 0);
}

TEST(WeaponManager, FirstWeaponOutOfRangeOrNotCarriedFallsBackToACarriedOne) {
    for (int first : {-3, 2, 99}) {
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        auto parts = fixture::player(s);
        parts.weapons->firstWeapon = first;  // slot 2 exists but is not carried
        world.frame();
        // Slots run from 0 to 2, so -3 and 99 name none of them. The expected 0 also differs from
        // the fixture's usual slot 1, which shows that firstWeapon was really read.
        EXPECT_EQ(parts.weapons->currentIndex(), 0) << first;
    }
}

TEST(WeaponManager, SwitchesBetweenCarriedWeaponsWithTheControls) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s);  // carries slots 0 and 1, holds 1
    WeaponManager& m = *parts.weapons;
    auto& in = world.engine().input();
    world.advance(0.5);
    in.tapButton("Switch");
    // The index moves as soon as the switch begins, while isSwitching stays true until the weapon
    // is up.
    world.frames(2);
    EXPECT_EQ(m.currentIndex(), 0) << "slot 2 is not carried: round to slot 0";
    EXPECT_TRUE(m.isSwitching());
    in.tapButton("Fire1");
    world.frames(2);
    EXPECT_EQ(m.current()->shotsFired(), 0) << "not while it comes up";
    // Number buttons count from one, so "2" means index 1.
    in.tapButton("2");  // the second carried weapon
    world.frames(2);
    EXPECT_EQ(m.currentIndex(), 1);
    in.tapButton("9");  // no ninth weapon: nothing changes
    world.frames(2);
    EXPECT_EQ(m.currentIndex(), 1);
}

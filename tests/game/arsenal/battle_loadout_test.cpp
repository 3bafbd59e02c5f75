#include "game/arsenal/battle_loadout.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/testing/world.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_manager.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

// A catalogue file is outside input: an equipped fifth rifle must not arm a slot of the
// shot-weapon list, and a damage no int can hold is clamped, not converted undefined.
TEST(BattleLoadout, RecordsBeyondTheSlotsAreIgnoredAndHugeDamageIsClamped) {
    menu_test::TempDir home;
    std::ofstream(home.path() / "Weapons.xml")
        << "<WeaponStore><Weapons>"
           "<Rifle><Damage>10</Damage></Rifle><Rifle><Damage>11</Damage></Rifle>"
           "<Rifle><Damage>12</Damage></Rifle><Rifle><Damage>13</Damage></Rifle>"
           "<Rifle><Damage>14</Damage><Equiped>true</Equiped></Rifle>"
           "<ShotGun><Damage>3e38</Damage><Equiped>true</Equiped></ShotGun>"
           "<ShotGun><Damage>21</Damage></ShotGun><ShotGun><Damage>22</Damage></ShotGun>"
           "</Weapons></WeaponStore>";
    engine::testing::World world(home.path());
    engine::log().setEcho(false);
    shooter::PlayerParts player;
    BattleLoadout* loadout = nullptr;
    world.loadScene([&](engine::Scene& s) {
        // The battle's seven slots: the sidearm, three primary, three secondary.
        shooter::PlayerSetup ps;
        ps.hud = false;
        ps.slots = {shooter::WeaponKind::Pistol,       shooter::WeaponKind::SubmachineGun,
                    shooter::WeaponKind::AssaultRifle, shooter::WeaponKind::AssaultRifle,
                    shooter::WeaponKind::Shotgun,      shooter::WeaponKind::Shotgun,
                    shooter::WeaponKind::Shotgun};
        ps.carried = {true, false, false, false, false, false, false};
        player = shooter::buildPlayer(s, ps);
        loadout = &s.createObject("Loadout").addComponent<BattleLoadout>();
    });
    ASSERT_GE(player.weapons->slotCount(), 7);
    const int fifthSlotDamage = player.weapons->slot(5)->damage;
    loadout->arm(*player.weapons);
    EXPECT_EQ(loadout->primaryWeapon, 1) << "the fifth rifle has no slot";
    EXPECT_EQ(loadout->secondaryWeapon, 4);
    EXPECT_EQ(player.weapons->slot(4)->damage, INT_MAX);
    EXPECT_EQ(player.weapons->slot(5)->damage, fifthSlotDamage) << "a shot-weapon slot armed from the rifles";
    EXPECT_EQ(player.weapons->slot(1)->damage, 10);
}

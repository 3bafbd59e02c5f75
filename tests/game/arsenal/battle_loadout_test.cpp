/*
 * Checks how a weapon catalogue file becomes the seven weapon slots of a battle, and that the
 * arsenal's figures describe the same guns. The arming tests write a catalogue into a temporary
 * directory, build a player in a headless world and call arm() on the weapon manager, then read
 * the slots. Slot 0 is the sidearm, primaries take 1 to 3 and secondaries 4 to 6, so a record's
 * slot is its list index plus 1 or plus 4. The file has to be written before arm() runs.
 */
#include "game/arsenal/battle_loadout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <memory>

#include "engine/settings/settings.h"
#include "engine/testing/world.h"
#include "game/arsenal/battle_weapon.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/data/weapon_text.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_manager.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

// A catalogue file is outside input: an equipped fifth rifle must not arm a slot of the
// shot-weapon list, and a damage no int can hold is clamped, not converted undefined.
TEST(BattleLoadout, RecordsBeyondTheSlotsAreIgnoredAndHugeDamageIsClamped) {
    menu_test::TempDir home;
    // The fifth rifle has index 4, which plus 1 would land on slot 5, a shotgun's. 3e38 still fits
    // a float but lies far above INT_MAX.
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
    // The slot pointers below are used without a null check, so too short a list has to stop the
    // test here.
    ASSERT_GE(player.weapons->slotCount(), 7);
    // Taken before arm() as the yardstick for slot 5: afterwards it must show neither 14 from the
    // fifth rifle nor 21 from the unequipped second shotgun.
    const int fifthSlotDamage = player.weapons->slot(5)->damage;
    loadout->arm(*player.weapons);
    // With no usable equipped rifle the primary falls back to slot 1, the first rifle, which is
    // then armed with its 10.
    EXPECT_EQ(loadout->primaryWeapon, 1) << "the fifth rifle has no slot";
    EXPECT_EQ(loadout->secondaryWeapon, 4);
    EXPECT_EQ(player.weapons->slot(4)->damage, INT_MAX);
    EXPECT_EQ(player.weapons->slot(5)->damage, fifthSlotDamage) << "a shot-weapon slot armed from the rifles";
    EXPECT_EQ(player.weapons->slot(1)->damage, 10);
}

namespace {

// The battle's seven slots armed from a catalogue file on a level.
struct ArmedBattle {
    menu_test::TempDir home;
    // A pointer, because the world is made after the constructor has written the catalogue.
    // Declared after home, it is destroyed first, so the directory is removed once the world has
    // let go of it.
    std::unique_ptr<engine::testing::World> world;
    shooter::PlayerParts player;
    BattleLoadout* loadout = nullptr;

    ArmedBattle(const std::string& catalogue, int level) {
        std::ofstream(home.path() / "Weapons.xml") << catalogue;
        world = std::make_unique<engine::testing::World>(home.path());
        world->engine().settings().setInt(keys::LevelCount, level);
        world->loadScene([&](engine::Scene& s) {
            shooter::PlayerSetup ps;
            ps.hud = false;
            ps.slots = {shooter::WeaponKind::Pistol,       shooter::WeaponKind::AssaultRifle,
                        shooter::WeaponKind::AssaultRifle, shooter::WeaponKind::AssaultRifle,
                        shooter::WeaponKind::Shotgun,      shooter::WeaponKind::Shotgun,
                        shooter::WeaponKind::Shotgun};
            // Just the sidearm is carried at first, so a rifle found carried afterwards was handed
            // out by arm().
            ps.carried = {true, false, false, false, false, false, false};
            player = shooter::buildPlayer(s, ps);
            loadout = &s.createObject("Loadout").addComponent<BattleLoadout>();
        });
        loadout->arm(*player.weapons);
    }
    shooter::Weapon& slot(int s) { return *player.weapons->slot(s); }
};

// The fields are pasted in unescaped, so they must already be well-formed XML.
std::string record(const char* element, const char* fields) {
    return std::string("<") + element + ">" + fields + "</" + element + ">";
}

}  // namespace

// What the file says a weapon is, the battle fires with; what the arsenal reads out is
// worked out from the same set-up, so the two cannot drift apart.
TEST(BattleLoadout, TheCatalogueFiguresReachTheBattleAndTheArsenalReadsTheSame) {
    // Pads the lists so that the equipped records sit at rifle index 1 and shotgun index 2, that
    // is slots 2 and 6.
    const std::string filler = "<Damage>1</Damage>";
    ArmedBattle b(
        "<WeaponStore><Weapons>" + record("Rifle", filler.c_str()) +
            record("Rifle",
                   "<Name>Test AR</Name><Damage>41.7</Damage><Range>95</Range>"
                   "<Accuracy>0.9</Accuracy><MagazineSize>45</MagazineSize><Equiped>true</Equiped>") +
            record("Rifle", filler.c_str()) + record("ShotGun", filler.c_str()) +
            record("ShotGun", filler.c_str()) +
            record("ShotGun",
                   "<Damage>30</Damage><Range>35</Range><Accuracy>0.5</Accuracy>"
                   "<MagazineSize>9</MagazineSize><Equiped>true</Equiped>") +
            "</Weapons></WeaponStore>",
        1);
    shooter::Weapon& rifle = b.slot(2);
    EXPECT_TRUE(rifle.carried);
    // 41.7 is cut to 41; rounding would give 42.
    EXPECT_EQ(rifle.damage, 41);
    EXPECT_FLOAT_EQ(rifle.range, 95.0f);
    EXPECT_EQ(rifle.magazineSize, 45);
    EXPECT_EQ(rifle.ammoInMagazine, 45);
    EXPECT_EQ(rifle.displayName, "Test AR");

    shooter::Weapon& shotgun = b.slot(6);
    EXPECT_EQ(shotgun.damage, 30);
    EXPECT_LT(shotgun.range, 30.0f) << "a file's 35 m does not carry the shotgun across open ground";
    EXPECT_GT(shotgun.pellets, 1);
    EXPECT_EQ(shotgun.magazineSize, 9);
    // The less accurate record fires the wider cone.
    EXPECT_GT(shotgun.spread, rifle.spread);

    const auto& list = b.loadout->weapons.weapons;
    // The left side works from the catalogue record and its list index, the right side from the
    // armed gun. The two searches further down rule out a match between empty texts.
    EXPECT_EQ(arsenal::battleStatsText(arsenal::CatalogueList::Primary, 1, list.rifleWeapons[1]),
              arsenal::battleStatsText(rifle));
    EXPECT_EQ(arsenal::battleStatsText(arsenal::CatalogueList::Secondary, 2, list.shotWeapons[2]),
              arsenal::battleStatsText(shotgun));
    EXPECT_NE(arsenal::battleStatsText(rifle).find("Damage 41"), std::string::npos);
    EXPECT_NE(arsenal::battleStatsText(rifle).find("Magazine 45"), std::string::npos);
}

// Three primaries and three shotguns that handle differently, not one gun with six names.
TEST(BattleLoadout, EachBuiltInWeaponHasItsOwnFeel) {
    WeaponAbstract built = arsenal::readCatalogueXml(builtInWeaponText());
    for (auto list : {arsenal::CatalogueList::Primary, arsenal::CatalogueList::Secondary}) {
        const auto& records =
            list == arsenal::CatalogueList::Primary ? built.weapons.rifleWeapons : built.weapons.shotWeapons;
        // Guards the fixed array of three and the record indexes used below.
        ASSERT_EQ(records.size(), 3u);
        shooter::Weapon w[3];
        for (int i = 0; i < 3; ++i)
            arsenal::configureBattleWeapon(w[i], list, i, records[static_cast<size_t>(i)]);
        // j starts past i, so the pairs are 0-1, 0-2 and 1-2 and no gun is compared with itself.
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                EXPECT_NE(w[i].fireRate, w[j].fireRate) << i << " and " << j;
                EXPECT_NE(w[i].reloadTime, w[j].reloadTime) << i << " and " << j;
                EXPECT_NE(w[i].recoil, w[j].recoil) << i << " and " << j;
            }
        if (list == arsenal::CatalogueList::Secondary) {
            for (const auto& g : w) EXPECT_LT(g.range, 30.0f);
        }
    }
}

// The primary alone carries enough to win at an average player's accuracy, from the
// easiest level to the hardest.
TEST(BattleLoadout, ThePrimaryCarriesEnoughRoundsForTheLevelsEnemies) {
    const int last = level_data::levelCount();
    for (int level : {1, 20, 44, 55, last}) {
        ArmedBattle b(std::string(builtInWeaponText()), level);
        const shooter::Weapon& rifle = b.slot(b.loadout->primaryWeapon);
        const auto* l = level_data::campaign().level(level);
        ASSERT_NE(l, nullptr);
        // Four more hit points per level on top of the loadout's base: at level 20 that is 80
        // extra.
        const float hitPoints = b.loadout->soldierHitPoints + 4.0f * static_cast<float>(level);
        // Rounded up, as a soldier left with a sliver of health needs another whole hit: 100
        // points at 30 damage would take 4 hits.
        const float hitsEach = std::ceil(hitPoints / static_cast<float>(rifle.damage));
        const float rounds = static_cast<float>(rifle.ammoInMagazine + rifle.reserveAmmo);
        // Rounds times accuracy is the number of hits to expect: 120 rounds at 0.5 would give 60,
        // enough for 15 enemies at 4 hits.
        EXPECT_GE(rounds * b.loadout->averageAccuracy, hitsEach * static_cast<float>(l->enemiesNumber))
            << "level " << level;
        EXPECT_EQ(rifle.reserveAmmo % rifle.magazineSize, 0) << "whole magazines";
    }
}

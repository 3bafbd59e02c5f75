/*
 * Checks that WeaponSelection shows the one picture whose place, counted from 1, is stored under
 * "Rifle", and none for a number outside 1 to 10.
 */
#include "game/arsenal/weapon_selection.h"

#include <gtest/gtest.h>

#include "engine/settings/settings.h"
#include "engine/testing/world.h"

using ridgeline::WeaponSelection;

TEST(WeaponSelection, ShowsOnlyTheWeaponInRifle) {
    const struct {
        int rifle;
        // Entries count from 0, so the value 7 shows entry 6; 0 and 11 lie just past either end.
        int shown;  // entry shown, -1 for none
    } cases[] = {{0, -1}, {11, -1}, {-3, -1}, {7, 6}, {1, 0}, {10, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rifle);
        engine::testing::World world;
        WeaponSelection* selection = nullptr;
        world.loadScene([&](engine::Scene& s) {
            selection = &s.createObject("Pictures").addComponent<WeaponSelection>();
            for (int i = 0; i < 10; ++i) selection->weapons.emplace_back(&s.createObject("Weapon"));
        });
        world.engine().settings().setInt("Rifle", c.rifle);
        world.frame();
        for (int i = 0; i < 10; ++i) EXPECT_EQ(selection->weapons[i]->activeSelf(), i == c.shown) << i;
        // It follows the key from frame to frame.
        world.engine().settings().setInt("Rifle", 3);
        world.frame();
        EXPECT_TRUE(selection->weapons[2]->activeSelf());
    }
}

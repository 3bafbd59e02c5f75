/*
 * Gold written straight to the settings must reach the UpdateGold field and its three labels after
 * a single frame, with no call to announce the change.
 */
#include "game/arsenal/update_gold.h"

#include <gtest/gtest.h>

#include "game/data/profile_keys.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

using menu_test::MenuWorld;

TEST(UpdateGold, EveryCounterFollowsTheBalanceInTheSameFrame) {
    MenuWorld m;
    m.open();
    UpdateGold& u = m.get<UpdateGold>();
    m.settings().setInt(keys::gold, 1234);
    m.world.frame();
    EXPECT_EQ(u.gold, 1234);
    EXPECT_EQ(u.mainGold->text, "1234");
    EXPECT_EQ(u.levelGold->text, "1234");
    EXPECT_EQ(u.weaponGold->text, "1234");
}

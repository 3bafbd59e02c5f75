// The rating dialog a milestone victory asks for, over the main menu where game time runs.
#include "game/app/rating_prompt.h"

#include <gtest/gtest.h>

#include "game/battle/rate_scene.h"
#include "game/data/profile_keys.h"
#include "tests/game/app/menu_world.h"

using menu_test::MenuWorld;

TEST(RatingPrompt, AMilestoneVictoryShowsTheDialogOnceOverTheMenuAndItFinishes) {
    // One rating on either side of the limit of 4: 2 closes the dialog and opens nothing, 5 also
    // records the rating and opens one page.
    for (int stars : {2, 5}) {
        SCOPED_TRACE(stars);
        MenuWorld m;
        m.settings().setInt(keys::oncer, -1);
        // Set before open(), because the start of the menu takes the request: the flag reads 0
        // right after the first frame.
        m.settings().setInt(keys::RatePending, 1);
        m.open();
        RateScene& rate = m.get<RateScene>();
        EXPECT_EQ(m.settings().getInt(keys::RatePending), 0);
        ASSERT_TRUE(MenuWorld::active(rate.rateUS));
        EXPECT_FALSE(MenuWorld::active(rate.later)) << "the later button waits";
        m.world.advance(3.1);
        EXPECT_TRUE(MenuWorld::active(rate.later));

        m.click("RateScene.OnStar" + std::to_string(stars));
        m.world.advance(1.1);
        EXPECT_FALSE(MenuWorld::active(rate.rateUS));
        EXPECT_EQ(m.settings().getInt(keys::rated), stars >= 4 ? 1 : 0);
        EXPECT_EQ(m.world.platform().openedUrls().size(), stars >= 4 ? 1u : 0u)
            << "a high rating opens the store page a second later";

        m.open();  // the next menu start does not ask again
        // Looked up again because open() has loaded the scene anew; the earlier reference belongs
        // to the old one.
        EXPECT_FALSE(MenuWorld::active(m.get<RateScene>().rateUS));
    }
}

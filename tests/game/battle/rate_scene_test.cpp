/*
 * Checks the rating dialog: a low rating thanks the player and closes after a second, a high one
 * is remembered, closes at once and opens the store page a second later. The fixture builds the
 * dialog with five dark stars under a parent object that carries the component, then runs one
 * frame. The tests call the star handlers directly and step time to look before and after the
 * delays.
 */
#include "game/battle/rate_scene.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "game/data/profile_keys.h"

using namespace ridgeline;

using namespace engine;

namespace {
struct Dialog {
    engine::testing::World world;
    RateScene* rate = nullptr;
    Dialog() {
        world.loadScene([this](Scene& s) {
            Object& holder = s.createObject("victory");
            // The component sits on the parent and not on the dialog, so closing the dialog leaves
            // its object active while the store page is still to be opened.
            rate = &holder.addComponent<RateScene>();
            Object& dialog = s.createObject("rateUS", &holder);
            rate->rateUS = &dialog;
            for (int i = 0; i < 5; ++i) {
                Object& star = s.createObject("star", &dialog);
                star.setActive(false);
                rate->stars.emplace_back(&star);
            }
            rate->later = &s.createObject("later", &dialog);
            Object& thanks = s.createObject("thanks", &dialog);
            thanks.setActive(false);
            rate->thanks = &thanks;
            rate->storePage = "https://store.example.com/app";
        });
        world.frame();
    }
    int lit() {
        int n = 0;
        // activeSelf() reads a star's own switch and ignores its parents, so lit stars still count
        // after the dialog has closed. The true or false adds 1 or 0.
        for (auto& s : rate->stars) n += s->activeSelf();
        return n;
    }
};
}  // namespace

TEST(RateScene, LowRatingThanksAndClosesASecondLater) {
    Dialog d;
    d.rate->OnStar3();
    EXPECT_EQ(d.lit(), 3);
    EXPECT_FALSE(d.rate->later->activeSelf());
    EXPECT_TRUE(d.rate->thanks->activeSelf());
    // 0.9 s and then 1.1 s lie on either side of the one-second delay.
    d.world.advance(0.9);
    EXPECT_TRUE(d.rate->rateUS->activeSelf());
    d.world.advance(0.2);
    EXPECT_FALSE(d.rate->rateUS->activeSelf());
    // A low rating leaves no mark in the settings.
    EXPECT_FALSE(d.world.engine().settings().hasKey("rated"));
    d.rate->OnStar1();
    EXPECT_EQ(d.lit(), 3) << "stars only ever light up";
}

TEST(RateScene, HighRatingRemembersClosesAndOpensTheStoreOnlyWhileTimeRuns) {
    Dialog d;
    // Time stands still first, which separates what happens at once, the stored rating and the
    // closed dialog, from the store page, which waits in game time.
    d.world.engine().clock().setTimeScale(0.0f);
    d.rate->OnStar5();
    EXPECT_EQ(d.world.engine().settings().getInt(keys::rated), 1);
    EXPECT_FALSE(d.rate->rateUS->activeSelf());
    d.world.advance(5.0);
    EXPECT_TRUE(d.world.platform().openedUrls().empty());
    d.world.engine().clock().setTimeScale(1.0f);
    d.world.advance(1.1);
    // Comparing the whole list also proves that the page was opened exactly once.
    EXPECT_EQ(d.world.platform().openedUrls(), std::vector<std::string>{"https://store.example.com/app"});
}

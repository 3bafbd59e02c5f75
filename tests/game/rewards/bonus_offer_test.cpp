/*
 * Claims gold from a free and a video bonus, by pressing the panel's buttons and by calling the
 * handlers directly. A free claim pays at once, a video claim once the fake service has shown its
 * advertisement. Either sets its permission key to 0, and the matching clock sets it back to 1
 * after 120 or 300 seconds of game time. The row's label and button follow that key, and for the
 * video also whether an advertisement is loaded, so a frame must run before they are read.
 */
#include "game/rewards/bonus_offer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.h"
#include "game/app/ad_manager.h"
#include "game/data/profile_keys.h"
#include "services/ads/local_ads.h"
#include "tests/game/rewards/rewards_world.h"

using namespace engine;
using ridgeline::FreeBonus;
using ridgeline::VideoBonus;
namespace keys = ridgeline::keys;

namespace {

// An offer panel with the gold bonuses as its two rows, open, and the clocks behind them.
struct OfferScene : rewards_test::RewardsWorld {
    // Shared with the engine, so a test can still read the number of shows and of created
    // advertisements.
    std::shared_ptr<services::ads::FakeAdsService> ads = std::make_shared<services::ads::FakeAdsService>();
    FreeBonus* free = nullptr;
    VideoBonus* video = nullptr;
    ridgeline::OfferPanel* panel = nullptr;

    // The flag is set and the service registered before the scene is loaded, because the ad
    // manager may ask for an advertisement as soon as it starts.
    explicit OfferScene(bool adLoaded) {
        ads->loadImmediately = adLoaded;
        world.engine().services().set<services::ads::AdsService>(ads);
        world.loadScene([this](Scene& s) {
            addCamera(s);
            s.createObject("AdManager").addComponent<ridgeline::AdManager>();
            Object& clocks = s.createObject("Clocks");
            clocks.addComponent<ridgeline::StaticTime>();
            clocks.addComponent<ridgeline::VideoTime>();
            free = &clocks.addComponent<FreeBonus>();
            video = &clocks.addComponent<VideoBonus>();
            // The two pointers differ in type, and a braced list needs a single one, hence the
            // casts to the common base.
            for (ridgeline::BonusOffer* b :
                 {static_cast<ridgeline::BonusOffer*>(free), static_cast<ridgeline::BonusOffer*>(video)}) {
                b->rewardKey = keys::gold;
                b->amount = b == free ? 5 : 20;
            }
            Object& canvas = s.createObject("Canvas");
            canvas.addComponent<ui::Canvas>();
            // Rows follow the order of the entries: row 0 is the free bonus and row 1 the video
            // bonus.
            panel =
                &ridgeline::buildOfferPanel(s, canvas, {"Gold", "MORE GOLD", ""},
                                            {ridgeline::bonusEntry(*free), ridgeline::bonusEntry(*video)});
            panel->object().setActive(true);
        });
        world.frame();
    }
    int gold() { return settings().getInt(keys::gold); }
    const std::string& button(int row) { return panel->rows[static_cast<std::size_t>(row)].label->text; }
    bool pressable(int row) { return panel->rows[static_cast<std::size_t>(row)].button->interactable; }
    void click(const char* handler) {
        std::string why;
        EXPECT_TRUE(world.click(handler, &why)) << why;
        // The extra frame lets the panel redraw, so labels read after a click show its result.
        world.frame();
    }
};

TEST(BonusOffers, TheFreeBonusPaysThenCoolsDownForTwoMinutes) {
    OfferScene s(false);
    EXPECT_EQ(s.panel->rows[0].text->text, "Free bonus: 5 gold, again two minutes later.");
    EXPECT_EQ(s.button(0), "CLAIM");
    EXPECT_TRUE(s.pressable(0));
    s.click("FreeBonus.OnClaim");
    EXPECT_EQ(s.gold(), 5);
    EXPECT_EQ(s.settings().getInt(keys::StaticAllow), 0);
    s.world.advance(2.0);
    // 120 - 2 = 118 seconds are left, shown as 1:58.
    EXPECT_EQ(s.button(0), "WAIT 1:58");
    EXPECT_FALSE(s.pressable(0));
    s.free->OnClaim();  // refused while cooling, even when called directly
    EXPECT_EQ(s.gold(), 5);
    // One click for the claim and one for the refused call: a refusal still sounds but pays
    // nothing.
    EXPECT_EQ(s.plays("click"), 2);
    // Together with the 2 seconds above this makes 120.5, just past the end of the cooldown.
    s.world.advance(118.5);
    EXPECT_EQ(s.settings().getInt(keys::StaticAllow), 1);
    EXPECT_EQ(s.button(0), "CLAIM");
    s.click("FreeBonus.OnClaim");
    EXPECT_EQ(s.gold(), 10);
}

TEST(BonusOffers, TheVideoBonusPaysWhenTheAdvertisementHasBeenShown) {
    OfferScene s(true);
    EXPECT_EQ(s.button(1), "WATCH");
    s.click("VideoBonus.OnWatch");
    ASSERT_EQ(s.ads->totalShows(), 1);
    s.world.frame();
    EXPECT_EQ(s.gold(), 20);
    EXPECT_EQ(s.settings().getInt(keys::VideoAllow), 0);
    s.world.advance(2.0);
    // 300 - 2 = 298 seconds are left, shown as 4:58.
    EXPECT_EQ(s.button(1), "WAIT 4:58");
    // A direct call during the cooldown must not show a second advertisement.
    s.video->OnWatch();
    EXPECT_EQ(s.ads->totalShows(), 1);
    s.world.advance(300.0);
    EXPECT_EQ(s.settings().getInt(keys::VideoAllow), 1);
    EXPECT_EQ(s.ads->created.size(), 2u) << "the next advertisement was requested";
    // The free and the video bonus cool down on their own keys.
    EXPECT_EQ(s.settings().getInt(keys::StaticAllow), 1);
}

TEST(BonusOffers, NoAdvertisementNoVideoBonus) {
    OfferScene s(false);
    EXPECT_EQ(s.button(1), "LOADING");
    EXPECT_FALSE(s.pressable(1));
    // Permission is still 1 here, so the missing advertisement alone holds the offer back. The
    // attempt must not start a cooldown either, or the player would wait for a bonus never
    // received.
    s.video->OnWatch();
    s.world.frames(5);
    EXPECT_EQ(s.gold(), 0);
    EXPECT_EQ(s.ads->totalShows(), 0);
    EXPECT_EQ(s.settings().getInt(keys::VideoAllow), 1);
}

// A claim near the top of the range stays at the top rather than wrapping to a debt.
TEST(BonusOffers, AClaimSaturatesAtTheTopOfTheRange) {
    // 2147483640 + 5 still fits; 2147483645 + 5 would pass the largest int, 2147483647, and stops
    // there.
    const std::pair<int, int> cases[] = {
        {0, 5}, {2147483640, 2147483645}, {2147483645, 2147483647}, {2147483647, 2147483647}};
    for (const auto& [before, after] : cases) {
        // Each case needs a scene of its own, since a claim starts the cooldown and the next one
        // would be refused.
        OfferScene s(false);
        s.settings().setInt(keys::gold, before);
        s.click("FreeBonus.OnClaim");
        EXPECT_EQ(s.gold(), after) << before;
    }
}

}  // namespace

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

struct OfferScene : rewards_test::RewardsWorld {
    std::shared_ptr<services::ads::FakeAdsService> ads = std::make_shared<services::ads::FakeAdsService>();
    FreeBonus* free = nullptr;
    VideoBonus* video = nullptr;

    explicit OfferScene(bool adLoaded) {
        ads->loadImmediately = adLoaded;
        world.engine().services().set<services::ads::AdsService>(ads);
        world.loadScene([this](Scene& s) {
            addCamera(s);
            s.createObject("AdManager").addComponent<ridgeline::AdManager>();
            Object& clocks = s.createObject("Clocks");
            clocks.addComponent<ridgeline::StaticTime>();
            clocks.addComponent<ridgeline::VideoTime>();
            free = &offer<FreeBonus>(s, "Free", ridgeline::bonus::freeGold);
            video = &offer<VideoBonus>(s, "Video", ridgeline::bonus::videoGold);
        });
        world.frame();
    }
    template <class T>
    T& offer(Scene& s, const char* name, ridgeline::BonusAmount what) {
        Object& o = s.createObject(name);
        T& b = o.addComponent<T>();
        b.rewardKey = what.key;
        b.amount = what.amount;
        b.label = &o.addComponent<ui::Text>();
        b.button = &o.addComponent<ui::Button>();
        return b;
    }
    int gold() { return settings().getInt(keys::gold); }
};

TEST(BonusOffers, TheFreeBonusPaysThenCoolsDownForTwoMinutes) {
    OfferScene s(false);
    EXPECT_EQ(s.free->label->text, "FREE +5 GOLD");
    EXPECT_TRUE(s.free->button->interactable);
    s.free->OnClaim();
    EXPECT_EQ(s.gold(), 5);
    EXPECT_EQ(s.settings().getInt(keys::StaticAllow), 0);
    s.world.advance(2.0);
    EXPECT_EQ(s.free->label->text, "FREE IN 1:58");
    EXPECT_FALSE(s.free->button->interactable);
    s.free->OnClaim();  // refused while cooling
    EXPECT_EQ(s.gold(), 5);
    EXPECT_EQ(s.plays("click"), 2);
    s.world.advance(118.5);
    EXPECT_EQ(s.settings().getInt(keys::StaticAllow), 1);
    EXPECT_EQ(s.free->label->text, "FREE +5 GOLD");
    s.free->OnClaim();
    EXPECT_EQ(s.gold(), 10);
}

TEST(BonusOffers, TheVideoBonusPaysWhenTheAdvertisementHasBeenShown) {
    OfferScene s(true);
    EXPECT_EQ(s.video->label->text, "VIDEO +20 GOLD");
    s.video->OnWatch();
    ASSERT_EQ(s.ads->totalShows(), 1);
    EXPECT_EQ(s.gold(), 0);  // not before the advertisement has gone
    s.world.frames(2);
    EXPECT_EQ(s.gold(), 20);
    EXPECT_EQ(s.settings().getInt(keys::VideoAllow), 0);
    s.world.advance(2.0);
    EXPECT_EQ(s.video->label->text, "VIDEO IN 4:58");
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
    EXPECT_EQ(s.video->label->text, "VIDEO LOADING...");
    EXPECT_FALSE(s.video->button->interactable);
    s.video->OnWatch();
    s.world.frames(5);
    EXPECT_EQ(s.gold(), 0);
    EXPECT_EQ(s.ads->totalShows(), 0);
    EXPECT_EQ(s.settings().getInt(keys::VideoAllow), 1);
}

}  // namespace

/*
 * Drives AdManager through a recording fake ads service, and LocalAdsService through a clock set
 * by hand. AdScene puts the fake into the engine's services, builds one manager in a scene and
 * runs a frame, after which the start-up request is already recorded. The tests then call the
 * manager directly and read back what the fake collected: interstitials created, requests made and
 * shows counted.
 */
#include "game/app/ad_manager.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"
#include "services/ads/local_ads.h"

using namespace ridgeline;

using services::ads::FakeAdsService;

namespace {

struct AdScene {
    engine::testing::World world;
    std::shared_ptr<FakeAdsService> ads = std::make_shared<FakeAdsService>();
    AdManager* manager = nullptr;

    explicit AdScene(bool publishing) {
        // Registered before the scene loads, because the manager makes its first request while
        // starting and the tests expect to find it in this fake.
        world.engine().services().set<services::ads::AdsService>(ads);
        world.loadScene([this, publishing](engine::Scene& s) {
            manager = &s.createObject("AdManager").addComponent<AdManager>();
            // Set inside the builder, ahead of the first frame, since the start-up request already
            // uses the unit id and, in a test build, the device id.
            manager->publishingApp = publishing;
            manager->appId = "app-id";
            manager->interstitialAdUnitId = "unit-id";
            manager->testDeviceId = "test-device";
        });
        world.frame();
    }
};

}  // namespace

TEST(AdManager, StartInitialisesOnlyWhenPublishingAndAlwaysRequests) {
    for (bool publishing : {true, false}) {
        SCOPED_TRACE(publishing ? "publishing" : "test build");
        AdScene s(publishing);
        ASSERT_EQ(s.ads->created.size(), 1u);
        EXPECT_EQ(s.ads->created[0]->adUnitId, "unit-id");
        ASSERT_EQ(s.ads->created[0]->requests.size(), 1u);
        const auto& request = s.ads->created[0]->requests[0];
        if (publishing) {
            EXPECT_EQ(s.ads->initializedWith, std::vector<std::string>{"app-id"});
            EXPECT_FALSE(request.testDeviceId.has_value());
        } else {
            EXPECT_TRUE(s.ads->initializedWith.empty());
            EXPECT_EQ(request.testDeviceId, "test-device");
        }
    }
}

TEST(AdManager, ShowBeforeLoadedDoesNothingAndLaterRequestReplacesTheHeldOne) {
    AdScene s(false);
    s.manager->LoadIntestellarAds();
    EXPECT_EQ(s.ads->totalShows(), 0);

    s.manager->RequestInterstitial();  // a screen's own request at scene start
    // Index 0 is the start-up request and index 1 the one just made. The fake keeps both, so the
    // test can load the one the manager has dropped.
    ASSERT_EQ(s.ads->created.size(), 2u);
    s.ads->created[0]->loaded = true;  // the dropped one loading changes nothing
    s.manager->LoadIntestellarAds();
    EXPECT_EQ(s.ads->totalShows(), 0);

    s.ads->created[1]->loaded = true;
    s.manager->LoadIntestellarAds();
    EXPECT_EQ(s.ads->created[1]->shows, 1);
    EXPECT_EQ(s.ads->created.size(), 2u) << "a show requests nothing new";
}

TEST(AdManager, RewardVideoWithNothingHeldDoesNothing) {
    AdScene s(true);
    s.manager->DiplayRewardVideo();
    EXPECT_EQ(s.ads->totalShows(), 0);
}

TEST(AdManager, WithoutAnAdsServiceEveryCallIsHarmless) {
    // AdScene would register the fake, so this test builds a plain world and sets no ads service:
    // a request must then leave the interstitial null, and a show must cope with that.
    engine::testing::World world;
    AdManager* manager = nullptr;
    world.loadScene(
        [&](engine::Scene& s) { manager = &s.createObject("AdManager").addComponent<AdManager>(); });
    world.frame();
    manager->RequestInterstitial();
    manager->LoadIntestellarAds();
    EXPECT_EQ(manager->interstitial, nullptr);
}

TEST(AdManager, LocalServiceShowsAnInterstitialOnlyOnceItHasLoaded) {
    // Two pause presses in one battle: the first shows the scene-start interstitial, the
    // second finds it used up.
    double now = 0.0;
    int presented = 0;
    // Time reaches the service through the lambda, so moving now is enough to cross the 1.5 second
    // delay: 1.0 is still too early, 1.6 is past it.
    services::ads::LocalAdsService local([&] { return now; }, 1.5, [&](const std::string&) { ++presented; });
    auto interstitial = local.createInterstitial("unit");
    interstitial->load({});
    now = 1.0;
    EXPECT_FALSE(interstitial->isLoaded());
    interstitial->show();
    EXPECT_EQ(presented, 0);
    now = 1.6;
    EXPECT_TRUE(interstitial->isLoaded());
    interstitial->show();
    interstitial->show();
    EXPECT_EQ(presented, 1);

    // With a negative delay the ad does not load however late it gets.
    services::ads::LocalAdsService never([&] { return now; }, -1.0, {});
    auto other = never.createInterstitial("unit");
    other->load({});
    now = 1e9;
    EXPECT_FALSE(other->isLoaded());
}

#pragma once
#include <memory>
#include <string>

#include "build_config.h"
#include "engine/core/component.h"
#include "services/ads/ads.h"

namespace ridgeline {

// The game's only contact with the ads service. One per scene (menu and battle); the
// screens look it up when they start.
class AdManager : public engine::Component {
public:
    std::shared_ptr<services::ads::Interstitial> interstitial;
    std::shared_ptr<services::ads::RewardedVideo> rewardBasedVideo;  // never created by the game
    bool publishingApp = build_config::publishingApp;

    // Build settings, not stored anywhere else.
    std::string appId = build_config::adAppId;
    std::string interstitialAdUnitId = build_config::adInterstitialId;
    std::string testDeviceId = build_config::adTestDeviceId;

    void start() override;

    void RequestInterstitial();
    void LoadIntestellarAds();
    void DiplayRewardVideo();

    void describe(engine::Describer& d) override;

private:
    services::ads::AdsService* ads() const;
};

}  // namespace ridgeline

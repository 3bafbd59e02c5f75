/*
 * Requests an interstitial when the scene starts, so it can be ready by the time a screen wants
 * it. Showing does nothing unless loading has finished, and a missing service or ad is skipped
 * quietly.
 */
#include "game/app/ad_manager.h"

#include "engine/core/engine.h"

namespace ridgeline {

services::ads::AdsService* AdManager::ads() const {
    return services().get<services::ads::AdsService>();
}

void AdManager::start() {
    auto* service = ads();
    // Comes before the first request; builds not for publishing skip it.
    if (publishingApp && service) service->initialize(appId);
    RequestInterstitial();
}

void AdManager::RequestInterstitial() {
    auto* service = ads();
    if (!service) return;
    // Replaces the ad held so far. Showing one does not request the next, so another ad needs
    // another call.
    interstitial = service->createInterstitial(interstitialAdUnitId);
    if (!interstitial) return;
    services::ads::AdRequest request;
    if (!publishingApp) request.testDeviceId = testDeviceId;
    interstitial->load(request);
}

void AdManager::LoadIntestellarAds() {
    // Not loaded (yet, or ever): the caller carries on as if it had been shown.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void AdManager::DiplayRewardVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
}

void AdManager::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(publishingApp))
        .field("interstitial", interstitial != nullptr)
        .field("interstitialLoaded", interstitial && interstitial->isLoaded());
}

}  // namespace ridgeline

/*
 * Wires the game into an engine: scene list, resources, sounds, textures and house style first,
 * then one implementation for each service interface, and last the quality level. Services are
 * stored under their interface type, so another implementation can be swapped in here without
 * touching the code that asks for the interface.
 */
#include "game/game_setup.h"

#include "engine/core/engine.h"
#include "game/app/interstitial.h"
#include "game/presentation/game_sounds.h"
#include "game/presentation/game_textures.h"
#include "game/presentation/house_style.h"
#include "game/scenes/scene_list.h"
#include "services/ads/local_ads.h"
#include "services/analytics/analytics.h"
#include "services/quality/quality.h"

namespace ridgeline {

void installGame(engine::Engine& engine, const GameOptions& options) {
    engine.scenes().setBuildList(gameScenes());
    registerGameResources(engine.resources());
    registerGameSounds(engine.audio());
    registerGameTextures(engine);
    style::installHouseStyle(engine);

    // Both lambdas copy this pointer and live on inside the ads service, so the engine has to
    // outlive that service.
    engine::Engine* e = &engine;
    engine.services().set<services::ads::AdsService>(std::make_shared<services::ads::LocalAdsService>(
        [e] { return e->clock().realTime(); }, options.adLoadDelay,
        [e](const std::string& adUnitId) {
            // The scene is looked up when the advert is due, not now; with no current scene
            // nothing is presented.
            if (auto* scene = e->scenes().current()) Interstitial::present(*scene, adUnitId);
        }));
    engine.services().set<services::analytics::AnalyticsService>(
        std::make_shared<services::analytics::LocalAnalytics>(engine.platform().dataDirectory()));
    engine.services().set<services::quality::QualityAdjuster>(
        std::make_shared<services::quality::LocalQualityAdjuster>());
    engine.services().set<services::quality::QualityChooser>(
        std::make_shared<services::quality::LocalQualityChooser>());
    services::quality::applyLevel(engine.quality(), services::quality::highestLevel());
}

}  // namespace ridgeline

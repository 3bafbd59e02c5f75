#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"
#include "game/app/ad_manager.h"
#include "game/battle/gameplay_control.h"
#include "game/data/profile_keys.h"
#include "services/ads/local_ads.h"
#include "services/analytics/analytics.h"

namespace ridgeline::support {

// A battle without a battlefield: the controller with every panel it drives as a bare
// object, one player and one enemy set-up per level, fake ads and analytics. Tests "kill"
// by writing the counters the kit would write. Settings a test needs before the
// controller starts go between construction and `load`.
struct BattleWorld {
    engine::testing::World world;
    std::shared_ptr<services::analytics::FakeAnalytics> analytics =
        std::make_shared<services::analytics::FakeAnalytics>();
    std::shared_ptr<services::ads::FakeAdsService> ads = std::make_shared<services::ads::FakeAdsService>();
    GameplayControl* gc = nullptr;

    explicit BattleWorld(int level) {
        settings().setInt(keys::LevelCount, level);
        settings().setInt(keys::Sound, 1);
        world.engine().services().set<services::analytics::AnalyticsService>(analytics);
        world.engine().services().set<services::ads::AdsService>(ads);
        ads->loadImmediately = true;
    }

    // `enemiesPerLevel` sets how many levels the battle has; `more` adds the test's own
    // objects to the scene after the controller.
    void load(std::vector<int> enemiesPerLevel, const std::function<void(engine::Scene&)>& more = {}) {
        world.loadScene([&](engine::Scene& sc) {
            sc.createObject("AdManager").addComponent<AdManager>();
            engine::Object& controller = sc.createObject("GameController");
            controller.setTag("GameController");
            gc = &controller.addComponent<GameplayControl>();
            auto panel = [&](const char* name, bool active) {
                engine::Object& o = sc.createObject(name);
                o.setActive(active);
                return engine::ObjectRef(&o);
            };
            for (std::size_t i = 0; i < enemiesPerLevel.size(); ++i) {
                gc->playerMain.push_back(panel("player", false));
                gc->levelSpawn.push_back(panel("enemies", false));
            }
            gc->enemiesNumber = enemiesPerLevel;
            gc->winPanel = panel("win", false);
            gc->losePanel = panel("lose", false);
            gc->pausePanel = panel("pause", false);
            gc->loadingPanel = panel("loading", false);
            gc->playerControls = panel("controls", true);
            gc->minimap = panel("minimap", false);
            gc->bgMusic = panel("music", false);
            gc->numberEnemies = &sc.createObject("counter").addComponent<engine::ui::Text>();
            gc->scoreText = &sc.createObject("score").addComponent<engine::ui::Text>();
            if (more) more(sc);
        });
    }

    engine::Settings& settings() { return world.engine().settings(); }
    static bool active(const engine::ObjectRef& r) { return r.get() && r->activeInHierarchy(); }
    void kill(int n) { settings().setInt(keys::EnemyKilled, settings().getInt(keys::EnemyKilled) + n); }
};

}  // namespace ridgeline::support

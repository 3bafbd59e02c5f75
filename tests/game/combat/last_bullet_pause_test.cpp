// The last-bullet camera meets the pause: a pause during the flight holds the bullet and
// game time until the player resumes, and no victory panel comes up behind the pause panel.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "game/app/ad_manager.h"
#include "game/battle/gameplay_control.h"
#include "game/combat/last_bullet.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"
#include "services/ads/local_ads.h"
#include "services/analytics/analytics.h"

using namespace ridgeline;
using namespace engine;

namespace {

// Level 1 with one enemy, the bullet camera on, and the target 30 units away.
struct LastKill {
    engine::testing::World world;
    GameplayControl* gc = nullptr;
    Object* target = nullptr;

    // Brings the world to the middle of the flight. Settings, services and the bullet template go
    // in before the scene loads, so that the components find them when they start; the target and
    // the kill follow once the scene exists.
    LastKill() {
        auto& s = world.engine().settings();
        s.setInt(keys::LevelCount, 1);
        s.setInt(keys::Sound, 1);
        s.setInt(keys::oneshot, 1);
        // Fakes take the place of the analytics and ads services, so the battle runs without real
        // ones.
        world.engine().services().set<services::analytics::AnalyticsService>(
            std::make_shared<services::analytics::FakeAnalytics>());
        auto ads = std::make_shared<services::ads::FakeAdsService>();
        ads->loadImmediately = true;
        world.engine().services().set<services::ads::AdsService>(ads);
        last_bullet::registerTemplate(world.engine().resources());
        world.loadScene([this](Scene& sc) {
            sc.createObject("AdManager").addComponent<AdManager>();
            Object& controller = sc.createObject("GameController");
            controller.setTag("GameController");
            gc = &controller.addComponent<GameplayControl>();
            // A bare object is enough for a panel, as the test reads nothing but whether it is
            // active.
            auto panel = [&](const char* name, bool active) {
                Object& o = sc.createObject(name);
                o.setActive(active);
                return ObjectRef(&o);
            };
            gc->playerMain.push_back(panel("player", false));
            gc->levelSpawn.push_back(panel("enemies", false));
            // With one enemy in the level, EnemyKilled going to 1 further down is the kill that
            // ends the battle.
            gc->enemiesNumber = {1};
            gc->winPanel = panel("win", false);
            gc->losePanel = panel("lose", false);
            gc->pausePanel = panel("pause", false);
            gc->loadingPanel = panel("loading", false);
            gc->playerControls = panel("controls", true);
            gc->minimap = panel("minimap", false);
            gc->bgMusic = panel("music", false);
            Object& cam = sc.createObject("MainCamera");
            cam.setTag("MainCamera");
            cam.addComponent<render::Camera>();
            target = &sc.createObject("Chest");
            target->local().position = {0, 1, -30};
            sc.createObject("LastBulletFire").addComponent<LastBulletFire>();
        });
        // The run state points at an object of the scene, so this has to wait until loadScene has
        // created it.
        runState(world.engine()).bulletTarget = target;
        world.frames(2);
        s.setInt(keys::EnemyKilled, 1);  // the last kill
        world.frames(5);                 // the bullet is flying
    }
    // Looks the bullet up anew at each call, because it is removed some time after the impact; the
    // result is then null.
    GunFire* bullet() { return world.scene().findFirst<GunFire>(true); }
    float timeScale() { return world.engine().clock().timeScale(); }
    // An empty reference counts as inactive and is not dereferenced.
    static bool active(const ObjectRef& r) { return r.get() && r->activeInHierarchy(); }
};

}  // namespace

TEST(LastBulletPause, APauseDuringTheFlightHoldsUntilResumed) {
    // Both ways into a pause must act alike. Each gets a fresh world, since a run ends with the
    // battle won.
    const char* ways[] = {"button", "lost focus"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        LastKill k;
        // Without a bullet in flight and slow motion on, the checks after the pause would prove
        // nothing.
        ASSERT_NE(k.bullet(), nullptr);
        ASSERT_FLOAT_EQ(k.timeScale(), GunFire::slowMotion);
        if (std::string(way) == "button")
            k.gc->OnPause();
        else
            k.world.engine().notifyFocus(false);
        k.world.frame();
        ASSERT_TRUE(LastKill::active(k.gc->pausePanel));
        // The bullet moves by frames whatever the time scale, so a scale of 0 does not hold it by
        // itself. The position is taken once the pause is in force and must match exactly later.
        const Vec3 held = k.bullet()->object().worldPosition();

        k.world.advance(10.0);  // longer than the flight and the victory wait together
        ASSERT_NE(k.bullet(), nullptr);
        EXPECT_FALSE(k.bullet()->once) << "the bullet flew on behind the pause panel";
        EXPECT_EQ(k.bullet()->object().worldPosition(), held);
        // The flight, the impact and the pause all set the same time scale; while the pause lasts,
        // its 0 must stand.
        EXPECT_FLOAT_EQ(k.timeScale(), 0.0f) << "the pause was undone";
        EXPECT_FALSE(LastKill::active(k.gc->winPanel)) << "the victory panel came up over the pause panel";

        k.world.engine().notifyFocus(true);
        k.gc->OnResume();
        k.world.advance(1.0);
        // Either state proves the impact: the bullet stays for a while with `once` set, or it has
        // already been removed.
        EXPECT_TRUE(k.bullet() == nullptr || k.bullet()->once) << "the flight goes on after resuming";
        EXPECT_FLOAT_EQ(k.timeScale(), 1.0f);
        // Together with the second before it, this covers the wait between the last kill and the
        // victory panel.
        k.world.advance(4.5);
        EXPECT_TRUE(LastKill::active(k.gc->winPanel));
    }
}

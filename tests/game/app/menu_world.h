#pragma once
// The real menu scene in a headless world with its own data directory, fake ads and
// analytics, and a click clip whose plays can be counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/testing/world.h"
#include "game/arsenal/weapon_catalogue.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/scene_list.h"
#include "services/ads/local_ads.h"
#include "services/analytics/analytics.h"

using namespace ridgeline;

namespace menu_test {

// A fresh directory, removed again at the end.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("ridgeline-menu-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void buildNothing(engine::Scene&) {}

struct MenuWorld {
    TempDir dir;
    // The data directory: the fresh one, or another run's (a restart of the game).
    std::filesystem::path home = dir.path();
    engine::testing::World world{home};
    std::shared_ptr<services::ads::FakeAdsService> ads = std::make_shared<services::ads::FakeAdsService>();
    std::shared_ptr<services::analytics::FakeAnalytics> analytics =
        std::make_shared<services::analytics::FakeAnalytics>();

    MenuWorld() { setUp(); }
    explicit MenuWorld(std::filesystem::path existing) : home(std::move(existing)) { setUp(); }

    void setUp() {
        engine::log().setEcho(false);
        auto& e = world.engine();
        e.services().set<services::ads::AdsService>(ads);
        e.services().set<services::analytics::AnalyticsService>(analytics);
        registerGameResources(e.resources());
        e.audio().registerClip(engine::Clip{"click", std::vector<float>(64, 0.0f), 44100});
        world.setBuildList({{"Splash", buildNothing}, {"Menu", buildMenuScene}, {"Battle", buildNothing}});
    }

    engine::Settings& settings() { return world.engine().settings(); }
    // Starts (or restarts) the menu and runs its first frame.
    void open() {
        world.load(1);
        world.frame();
    }
    template <class T>
    T& get() {
        T* c = world.scene().findFirst<T>(true);
        if (!c) throw std::runtime_error("no such component in the menu scene");
        return *c;
    }
    // Clicks a visible control as a player would and runs one frame.
    void click(const std::string& handler) {
        std::string why;
        ASSERT_TRUE(world.click(handler, &why)) << handler << ": " << why;
        world.frame();
    }
    // Whether a player could press a control bound to `handler`: shown and on top.
    bool canClick(const std::string& handler) {
        for (auto* c : world.ui().controlsFor(world.scene(), handler)) {
            auto hit = world.ui().hitTest(world.scene(), world.ui().viewportCenterOf(world.scene(), *c));
            if (hit && hit->control == c) return true;
        }
        return false;
    }
    int clicks() { return world.engine().audio().playCount("click"); }
    std::filesystem::path catalogueFile() const { return home / "Weapons.xml"; }
    static bool active(const engine::ObjectRef& o) { return o && o->activeInHierarchy(); }
};

}  // namespace menu_test

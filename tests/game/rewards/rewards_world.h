#pragma once
// A headless world for the reward components: memory settings, an en_US culture, the wall
// clock set to a known date, and counted click and bonus sounds.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/testing/world.h"

namespace rewards_test {

inline engine::WallTime at(const char* iso) {
    auto t = engine::Culture::parseIso(iso);
    EXPECT_TRUE(t) << iso;
    return t.value_or(engine::WallTime{});
}

struct RewardsWorld {
    engine::testing::World world;
    engine::Object* camera = nullptr;

    RewardsWorld() {
        engine::log().setEcho(false);
        engine::log().clear();
        auto& e = world.engine();
        e.setCulture(engine::Culture("en_US"));
        e.wallClock().set(at("2026-12-23T10:00:00"));
        for (const char* clip : {"click", "bonus"})
            e.audio().registerClip(engine::Clip{clip, std::vector<float>(64, 0.0f), 44100});
    }
    engine::Settings& settings() { return world.engine().settings(); }
    engine::WallClock& wall() { return world.engine().wallClock(); }
    // A stamp of `secondsAgo` before the wall clock's now, as the game writes it.
    std::string stampAgo(long long secondsAgo) {
        return world.engine().culture().formatGeneral(wall().now() - std::chrono::seconds(secondsAgo));
    }
    int plays(const char* clip) { return world.engine().audio().playCount(clip); }
    // Builds the main camera every menu screen plays its sounds through.
    void addCamera(engine::Scene& s) {
        camera = &s.createObject("Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::AudioSource>();
    }
    static int warnings() {
        int n = 0;
        for (const auto& line : engine::log().lines())
            if (line.rfind("warning: ", 0) == 0) ++n;
        return n;
    }
};

}  // namespace rewards_test

/*
 * Loads a scene with both cameras for each level and checks which of them are still active after
 * one frame.
 */
#include "game/presentation/camera_selection.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "tests/game/support/scene_objects.h"

using namespace engine;
using namespace ridgeline;
using ridgeline::support::switchable;

TEST(CameraSelection, DayAndNightLevelsDropTheOtherCameraOthersKeepTheScene) {
    struct Case {
        int level;
        bool day, night;
    };
    // Levels 23 and 2 keep only the day camera, 10 and 27 only the night one. Levels 24 and 0 fall
    // in neither group, so both stay.
    for (const Case& c : {Case{23, true, false}, Case{2, true, false}, Case{10, false, true},
                          Case{27, false, true}, Case{24, true, true}, Case{0, true, true}}) {
        // Each case gets its own world, so a camera switched off for one level cannot affect the
        // next.
        engine::testing::World world;
        world.engine().settings().setInt("LevelCount", c.level);
        Object *day = nullptr, *night = nullptr;
        world.loadScene([&](Scene& s) {
            day = &switchable(s, "Day");
            night = &switchable(s, "Night");
            auto& sel = s.createObject("Selection").addComponent<CameraSelection>();
            sel.dayCamera = day;
            sel.nightCamera = night;
        });
        world.frame();
        EXPECT_EQ(day->activeSelf(), c.day) << "level " << c.level;
        EXPECT_EQ(night->activeSelf(), c.night) << "level " << c.level;
    }
}

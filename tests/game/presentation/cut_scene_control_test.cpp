/*
 * Runs the control on levels 1 and 2 and checks which of the cut scene, the gameplay and the
 * scenery are active after one frame.
 */
#include "game/presentation/cut_scene_control.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "tests/game/support/scene_objects.h"

using namespace engine;
using namespace ridgeline;
using ridgeline::support::switchable;

TEST(CutSceneControl, LevelOnePlaysTheCutSceneOtherLevelsLeaveTheScenery) {
    for (int level : {1, 2}) {
        engine::testing::World world;
        world.engine().settings().setInt("LevelCount", level);
        Object *cut = nullptr, *play = nullptr, *env = nullptr;
        world.loadScene([&](Scene& s) {
            // The cut scene and the gameplay start in the opposite of their expected states: on
            // level 1 the first is off and the second on. A control that did nothing would fail on
            // both levels.
            cut = &switchable(s, "Cut", level != 1);
            play = &switchable(s, "Play", level == 1);
            env = &switchable(s, "Env", false);
            auto& c = s.createObject("Control").addComponent<CutSceneControl>();
            c.cutscene = cut;
            c.gameplay = play;
            c.env = env;
        });
        world.frame();
        EXPECT_EQ(cut->activeSelf(), level == 1);
        EXPECT_EQ(play->activeSelf(), level != 1);
        EXPECT_EQ(env->activeSelf(), level == 1);  // level 2 does not touch it
    }
}

/*
 * Builds a small scene around a GeneralScript, runs one frame and then presses the start button by
 * calling OnStartClick directly. The level number is stored before the scene is loaded, so it is
 * in place whenever the component reads it. Each test judges the script by which objects end up
 * switched on or off.
 */
#include "game/presentation/general_script.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "tests/game/support/scene_objects.h"

using namespace engine;
using namespace ridgeline;
using ridgeline::support::switchable;

TEST(GeneralScript, LevelOneShowsTheObjectiveAndTheStartButtonHandsOverToPlay) {
    engine::testing::World world;
    world.engine().settings().setInt("LevelCount", 1);
    GeneralScript* gs = nullptr;
    Object *env = nullptr, *player = nullptr, *start = nullptr, *hud = nullptr, *canvasStart = nullptr,
           *canvasCam = nullptr;
    world.loadScene([&](Scene& s) {
        // The objects start in the opposite state to the one the script should finally give them,
        // so a step that does nothing fails an expectation.
        env = &switchable(s, "Env", false);
        player = &switchable(s, "Player", false);
        start = &switchable(s, "Start", false);
        hud = &switchable(s, "Hud", false);
        canvasStart = &switchable(s, "CanvasStart");
        canvasCam = &switchable(s, "CanvasCam");
        Object& o = s.createObject("General");
        gs = &o.addComponent<GeneralScript>();
        gs->objective = &o.addComponent<ui::Text>();
        gs->envs = {env};
        gs->playerMain = {player};
        gs->gamePlayStart = {start};
        gs->gameplayCanvas = hud;
        gs->canvasStart = canvasStart;
        gs->canvasCam = canvasCam;
    });
    world.frame();
    EXPECT_EQ(gs->objective->text, "Kill 1 Deer");
    EXPECT_TRUE(start->activeSelf());
    EXPECT_TRUE(env->activeSelf());
    // Showing the scenery and the start object must not bring the player in yet; that waits for
    // the click.
    EXPECT_FALSE(player->activeSelf());

    // Time is stopped first, so the scale of 1 checked at the end can only come from OnStartClick.
    world.engine().clock().setTimeScale(0.0f);
    gs->OnStartClick();
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(canvasStart->activeSelf());
    EXPECT_FALSE(canvasCam->activeSelf());
    EXPECT_EQ(world.engine().clock().timeScale(), 1.0f);
}

TEST(GeneralScript, OtherLevelsAndEmptyListsChangeNothing) {
    engine::testing::World world;
    world.engine().settings().setInt("LevelCount", 2);
    GeneralScript* gs = nullptr;
    Object* env = nullptr;
    world.loadScene([&](Scene& s) {
        env = &switchable(s, "Env", false);
        gs = &s.createObject("General").addComponent<GeneralScript>();
        // Env is in the list, yet at level 2 neither the first frame nor the click may switch it
        // on.
        gs->envs = {env};
    });
    world.frame();
    EXPECT_FALSE(env->activeSelf());
    gs->OnStartClick();  // no player, canvases or start objects: nothing to index
    EXPECT_FALSE(env->activeSelf());
}

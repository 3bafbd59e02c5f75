/*
 * Stores a sound setting, loads a scene holding the music and checks after one frame whether the
 * music object is active.
 */
#include "game/presentation/game_sound.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "tests/game/support/scene_objects.h"

using namespace engine;
using namespace ridgeline;
using ridgeline::support::switchable;

TEST(GameSound, OnlySoundZeroSwitchesTheMusicOff) {
    // The value 2 shows that the music does not depend on the setting being exactly 1.
    for (int sound : {0, 1, 2}) {
        engine::testing::World world;
        world.engine().settings().setInt("Sound", sound);
        Object* music = nullptr;
        world.loadScene([&](Scene& s) {
            music = &switchable(s, "Music");
            s.createObject("Sound").addComponent<GameSound>().music = music;
        });
        world.frame();
        EXPECT_EQ(music->activeSelf(), sound != 0) << "Sound " << sound;
    }
}

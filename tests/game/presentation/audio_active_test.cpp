/*
 * Checks the level table directly, then runs the component in a scene to see that the chosen
 * object comes on only after its delay.
 */
#include "game/presentation/audio_active.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "tests/game/support/scene_objects.h"

using namespace engine;
using namespace ridgeline;
using ridgeline::support::switchable;

TEST(AudioActive, LevelTableAndTwoSecondDelay) {
    struct Case {
        int level, sound;
    };
    // Levels 31, 0, 60 and -4 give 0: a number outside the table is not wrapped back into it.
    for (const Case& c : {Case{1, 1}, Case{26, 1}, Case{30, 2}, Case{2, 2}, Case{3, 3}, Case{29, 3},
                          Case{31, 0}, Case{0, 0}, Case{60, 0}, Case{-4, 0}})
        EXPECT_EQ(AudioActive::soundFor(c.level), c.sound) << "level " << c.level;

    engine::testing::World world;
    // Level 30 maps to sound 2 in the table above, so s2 must come on and s1 must not.
    world.engine().settings().setInt("LevelCount", 30);
    Object *s1 = nullptr, *s2 = nullptr;
    world.loadScene([&](Scene& s) {
        s1 = &switchable(s, "S1", false);
        s2 = &switchable(s, "S2", false);
        auto& a = s.createObject("Audio").addComponent<AudioActive>();
        a.sound1 = s1;
        a.sound2 = s2;
    });
    world.advance(1.9);
    EXPECT_FALSE(s2->activeSelf());
    world.advance(0.2);
    EXPECT_TRUE(s2->activeSelf());
    EXPECT_FALSE(s1->activeSelf());
}

/*
 * Taps the spawn key twice and checks that two copies stand at the spawn point besides the
 * fixture's own character.
 */
#include "game/gore/spawn.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "kits/gore/limb.h"
#include "tests/game/gore/mine_fixture.h"

using namespace engine;
using namespace gore;
using namespace ridgeline;
using gore_test::GoreWorld;
using gore_test::MineWorld;

TEST(Spawn, KeyJCopiesACharacterInAtTheSpawnPointEachTime) {
    GoreWorld w;
    Object& point = w.scene().createObject("SpawnPoint");
    point.local().position = Vec3(2, 0, -3);
    auto& spawn = w.scene().createObject("Spawner").addComponent<Spawn>();
    spawn.zombie = gore::characterTemplate;
    spawn.spawnPoint = &point;
    w.world.frame();
    for (int i = 0; i < 2; ++i) {
        w.world.engine().input().tapButton("J");
        // Frames run between the taps, so the second is a separate press.
        w.world.frames(2);
    }
    EXPECT_EQ(spawn.spawned, 2);
    auto characters = w.scene().findAll<CharacterSetup>();
    // One fixture character and two copies make 3. The assertion ends the test before indexes 1
    // and 2 could run past the end.
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_EQ(characters[1]->object().worldPosition(), Vec3(2, 0, -3));
    EXPECT_EQ(characters[2]->object().worldPosition(), Vec3(2, 0, -3));
}

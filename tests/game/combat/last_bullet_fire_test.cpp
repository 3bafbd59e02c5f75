/*
 * Checks that three frames of the shared bullet scene produce one bullet for a `oneshot` of 1 and
 * none for 2 or 0.
 */
#include "game/combat/last_bullet_fire.h"

#include <gtest/gtest.h>

#include "tests/game/support/bullet_scene.h"

using ridgeline::support::BulletScene;

TEST(LastBulletFire, OneBulletOnlyWhenAskedForAndAllEnemiesAreDead) {
    for (int oneshot : {1, 2, 0}) {
        BulletScene b(oneshot);
        b.world.frames(3);
        EXPECT_EQ(b.bullets(), oneshot == 1 ? 1 : 0) << "oneshot " << oneshot;
    }
}

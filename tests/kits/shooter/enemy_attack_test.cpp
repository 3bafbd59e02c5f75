/*
 * Checks the hit chance as a plain calculation, then runs a soldier that cannot hit to see that
 * its misses do no harm.
 */
#include "kits/shooter/enemy_attack.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"

using namespace shooter;
using engine::Vec3;

TEST(EnemyAttack, HitsLessOftenFarAwayAndOnTheMove) {
    // Needs no world or owner object, as hitChance works from its arguments and the component's
    // own default settings.
    EnemyAttack a;
    EXPECT_GT(a.hitChance(5.0f, false, false), a.hitChance(40.0f, false, false));
    EXPECT_GT(a.hitChance(20.0f, false, false), a.hitChance(20.0f, true, false));
    EXPECT_GT(a.hitChance(20.0f, false, false), a.hitChance(20.0f, false, true));
    // minimumAccuracy is a floor that holds even at 1000 m with both sides moving.
    EXPECT_GE(a.hitChance(1000.0f, true, true), a.minimumAccuracy);
    EXPECT_LE(a.hitChance(0.0f, false, false), 1.0f);
}

TEST(EnemyAttack, AMissNeverLandsOnThePlayer) {
    for (bool crouched : {false, true}) {
        SCOPED_TRACE(crouched ? "crouched" : "standing");
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        auto parts = fixture::player(s, {0, 0.9f, 0});
        if (crouched) world.engine().input().setButton("Crouch", true);
        auto& soldier = buildSoldier(s, fixture::soldier("Poor shot", {0, 0, -10}, 180.0f));
        auto* attack = soldier.object().getComponent<EnemyAttack>();
        // The floor must be zero as well, or it would lift the chance above zero again.
        attack->accuracy = attack->minimumAccuracy = 0.0f;
        // Short pauses fit more than 50 shots into the 20 seconds, enough for a stray hit to show.
        attack->burstPauseMin = attack->burstPauseMax = 0.1f;
        world.advance(20.0);
        EXPECT_GT(attack->shotsFired(), 50);
        EXPECT_EQ(attack->hits(), 0);
        EXPECT_FLOAT_EQ(parts.controller->hitPoints, 100.0f);
    }
}

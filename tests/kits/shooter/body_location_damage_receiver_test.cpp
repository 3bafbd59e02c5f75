/*
 * Checks that a hit on one body part reaches the soldier's shared hit points scaled for that part,
 * and that listeners receive the scaled damage and who caused it.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/enemy_damage_receiver.h"

using namespace shooter;
using engine::Vec3;

TEST(BodyLocationDamage, PassesMultipliedDamageToItsCharacter) {
    struct Case {
        const char* part;
        float expectedLoss;
    };
    // Every hit is 10 points, so the losses stand for factors of 3, 1, 0.7 and 0.5.
    const Case cases[] = {{"Head", 30.0f}, {"Torso", 10.0f}, {"ThighLeft", 7.0f}, {"ForearmRight", 5.0f}};
    for (const auto& c : cases) {
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        auto& soldier = buildSoldier(s, fixture::soldier("S", {0, 0, -10}));
        world.frame();
        auto* p = fixture::bodyPart(soldier.object(), c.part);
        ASSERT_NE(p, nullptr) << c.part;
        EXPECT_EQ(p->object().tag(), "Flesh");
        float taken = 0.0f;
        bool fromPlayer = false;
        soldier.onDamaged.connect([&](EnemyDamageReceiver&, const DamageInfo& info) {
            // Added up, not overwritten, so one hit reported twice would fail the check.
            taken += info.damage;
            fromPlayer = info.fromPlayer;
        });
        p->applyDamage(10.0f, {0, 0, -1}, {0, 1, 0}, nullptr, true, false);
        EXPECT_FLOAT_EQ(soldier.hitPoints, 100.0f - c.expectedLoss) << c.part;
        EXPECT_FLOAT_EQ(taken, c.expectedLoss) << c.part;
        EXPECT_TRUE(fromPlayer);
    }
}

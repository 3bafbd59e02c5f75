/*
 * Drives soldiers' damage receivers directly and through explosions, counting the callbacks to
 * prove that a death is reported once. Listeners are connected before the damage is dealt, and the
 * counters are compared after each stage. The last test uses the activation hook to change hit
 * points before play begins.
 */
#include "kits/shooter/enemy_damage_receiver.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/explosion.h"

using namespace shooter;
using engine::Vec3;

TEST(EnemyDamage, DiesOnceAtZeroAndIgnoresLaterHits) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    // Only 30 hit points, so 29 followed by 1 lands exactly on zero, the boundary between alive
    // and dead.
    auto& soldier = buildSoldier(s, fixture::soldier("S", {0, 0, -10}, 0.0f, 30.0f));
    world.frame();
    int zeroes = 0, deaths = 0, damaged = 0;
    soldier.onHitPointsZero.connect([&](EnemyDamageReceiver& r) {
        ++zeroes;
        // The hook runs after the subtraction, so a listener already sees the spent value.
        EXPECT_LE(r.hitPoints, 0.0f);
    });
    soldier.onDeath.connect([&](EnemyDamageReceiver&, const DamageInfo&) { ++deaths; });
    soldier.onDamaged.connect([&](EnemyDamageReceiver&, const DamageInfo&) { ++damaged; });

    soldier.applyDamage(29.0f, {0, 0, 1}, {}, nullptr, true, false, nullptr, 0.0f);
    EXPECT_FALSE(soldier.isDead()) << "1 hit point left";
    soldier.applyDamage(1.0f, {0, 0, 1}, {}, nullptr, true, false, nullptr, 0.0f);
    EXPECT_TRUE(soldier.isDead()) << "exactly 0 is dead";
    EXPECT_EQ(zeroes, 1);
    EXPECT_EQ(deaths, 1);
    // Death clears the limbs' tags, so code that looks for a character by tag no longer finds one
    // in the body.
    for (auto& limb : soldier.pelvisBody) EXPECT_EQ(limb->tag(), "Untagged");

    soldier.applyDamage(50.0f, {0, 0, 1}, {}, nullptr, true, false, nullptr, 0.0f);
    // A hit on a limb goes through a different receiver than the direct call above, so both ways
    // in must be closed after death.
    fixture::bodyPart(soldier.object(), "Head")->applyDamage(50.0f, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_FLOAT_EQ(soldier.hitPoints, 0.0f) << "a dead receiver takes nothing more";
    EXPECT_EQ(zeroes, 1);
    // Only the 29 and the 1 were counted; the two hits on the dead body did not raise the event.
    EXPECT_EQ(damaged, 2);
    EXPECT_EQ(soldier.object().getComponent<EnemyAI>()->state(), EnemyState::Dead);

    // Nonsense damage neither heals nor kills.
    auto& other = buildSoldier(s, fixture::soldier("T", {5, 0, -10}, 0.0f, 30.0f));
    world.frame();
    other.applyDamage(-20.0f, {0, 0, 1}, {}, nullptr, true, false, nullptr, 0.0f);
    // NaN compares false with everything, so a plain "less than or equal to zero" test would let
    // it through and spoil the hit points for good.
    other.applyDamage(NAN, {0, 0, 1}, {}, nullptr, true, false, nullptr, 0.0f);
    EXPECT_FLOAT_EQ(other.hitPoints, 30.0f);
}

TEST(EnemyDamage, OneExplosionKillsTwoEnemiesExactlyOnceEach) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto& a = buildSoldier(s, fixture::soldier("A", {-1, 0, -10}, 0.0f, 50.0f));
    auto& b = buildSoldier(s, fixture::soldier("B", {1, 0, -10}, 0.0f, 50.0f));
    auto& far = buildSoldier(s, fixture::soldier("Far", {30, 0, -10}, 0.0f, 50.0f));
    world.frames(2);
    int kills = 0;
    // The hook is put on the distant soldier too, so a wrong kill there would show in the count.
    for (auto* r : {&a, &b, &far}) r->onHitPointsZero.connect([&](EnemyDamageReceiver&) { ++kills; });

    Explosion blast;
    // A and B stand about 1.4 m from this centre, well inside the radius of 5, while Far is 30 m
    // to the side.
    blast.center = {0, 1, -10};
    blast.radius = 5.0f;
    blast.damage = 400.0f;
    // The return value counts the enemies killed, and each has many body parts within the radius,
    // so it must count characters and not colliders.
    EXPECT_EQ(explode(s, blast), 2);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(a.deaths(), 1);
    EXPECT_EQ(b.deaths(), 1);
    EXPECT_FALSE(far.isDead());
    EXPECT_TRUE(a.ragdolled()) << "blown over, not just falling";

    // The bodies fly; a second blast over them counts nobody again.
    world.advance(0.5);
    explode(s, blast);
    EXPECT_EQ(kills, 2);
    // Gives the thrown bodies time to land before their height is measured.
    world.advance(3.0);
    for (auto* r : {&a, &b}) {
        engine::Object* torso = fixture::bodyPart(r->object(), "Torso")
                                    ? &fixture::bodyPart(r->object(), "Torso")->object()
                                    : nullptr;
        // Stops the test here if the part is missing, because the next line dereferences it.
        ASSERT_NE(torso, nullptr);
        EXPECT_LT(torso->worldPosition().y, 0.6f) << r->object().name() << " lies on the ground";
    }
    EXPECT_GT(glm::distance(a.ragdollRoot->worldPosition(), Vec3(-1, 0, -10)), 0.5f)
        << "thrown away from the blast";
}

TEST(EnemyDamage, ActivationHookRunsEachTimeTheReceiverBecomesActive) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto& soldier = buildSoldier(s, fixture::soldier("S", {0, 0, -10}, 0.0f, 50.0f));
    // A game raising toughness on activation, as a level adaptation would.
    soldier.onActivated.connect([](EnemyDamageReceiver& r) {
        // Adds to the value set at build time, 50 + 40 = 90, and copies it to initialHitPoints so
        // that both agree.
        r.hitPoints += 40.0f;
        r.initialHitPoints = r.hitPoints;
    });
    // Activation happens during the first frame, so the hook has to be connected before it.
    world.frame();
    EXPECT_FLOAT_EQ(soldier.hitPoints, 90.0f);
    EXPECT_FLOAT_EQ(soldier.initialHitPoints, 90.0f);
}

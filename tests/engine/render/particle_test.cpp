/*
 * Checks how particle systems emit, move, age and die by reading their particles after known spans
 * of time. The fixture's build loads a scene with the system under test and a quiet child beneath
 * it, so it has to run before a test touches either pointer. Time then passes through the world's
 * frames, which follow the game clock, or by calling advance on the system directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;
using namespace engine::render;

struct Effect : ::testing::Test {
    engine::testing::World world;  // 1/60 s frames
    ParticleSystem* ps = nullptr;
    ParticleSystem* child = nullptr;

    // The defaults are set before setup runs, so a test can override them; with a rate of 0 and a
    // 10 s life, the particles present are those the test asked for. Calling build again points ps
    // and child at the new scene's components.
    void build(const std::function<void(ParticleSystem&)>& setup) {
        world.loadScene([&](Scene& s) {
            Object& o = s.createObject("Effect");
            ps = &o.addComponent<ParticleSystem>();
            ps->rateOverTime = 0.0f;
            ps->startLifetime = 10.0f;
            setup(*ps);
            Object& c = s.createObject("Sparks", &o);
            child = &c.addComponent<ParticleSystem>();
            child->rateOverTime = 5.0f;
            child->startLifetime = 10.0f;
            child->playOnStart = false;
        });
    }
};

TEST_F(Effect, BurstsAndRateEmitOnTime) {
    build([](ParticleSystem& p) {
        p.bursts = {{0.0f, 12}, {0.5f, 3}};
        p.rateOverTime = 10.0f;
        p.duration = 2.0f;
    });
    world.frame();
    EXPECT_EQ(ps->particleCount(), 12);
    world.advance(0.4);
    EXPECT_NEAR(ps->particleCount(), 12 + 4, 1);
    world.advance(0.2);
    EXPECT_NEAR(ps->particleCount(), 12 + 3 + 6, 1);
    // The next cycle bursts again.
    world.advance(1.45);
    // A little over 2.05 s have passed: 20 particles from the first cycle's rate, its bursts of 12
    // and 3, and the second cycle's 12 at 2 s make 47. The next burst of 3 is not due until 2.5 s.
    EXPECT_NEAR(ps->particleCount(), 12 + 3 + 20 + 12, 1);
}

// The rate makes particles fall due in the middle of the long step, and each must move just for
// the time since its own birth: one due at 0.5 s gets half a second of flight, not a whole one.
TEST_F(Effect, OneLongStepMatchesManyShortOnes) {
    auto setup = [](ParticleSystem& p) {
        p.bursts = {{0.0f, 30}};
        p.rateOverTime = 20.0f;
        p.startSpeed = 4.0f;
        p.gravityModifier = 1.0f;
        p.seed = 42;
        p.playOnStart = false;
    };
    build(setup);
    ps->play();
    ps->advance(1.0f);
    // A copy, since the second build replaces the system it came from.
    const auto once = ps->particles();
    build(setup);
    ps->play();
    for (int i = 0; i < 30; ++i) ps->advance(1.0f / 30.0f);
    ASSERT_EQ(ps->particles().size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i)
        EXPECT_NEAR(glm::length(ps->particles()[i].position - once[i].position), 0.0f, 1e-3f);
}

TEST_F(Effect, GravityDragsAndLifetimeEnds) {
    build([](ParticleSystem& p) {
        p.bursts = {{0.0f, 1}};
        p.startSpeed = 0.0f;
        p.gravityModifier = 1.0f;
        p.startLifetime = 1.0f;
        p.looping = false;
        p.duration = 0.5f;
    });
    ps->advance(0.9f);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f * 0.9f * 0.9f, 0.2f);
    // Emission ended at 0.5 s, but the particle is 0.9 s old and lives for 1 s, so the system is
    // alive without playing; 0.2 s more takes the particle past its end.
    EXPECT_FALSE(ps->isPlaying());  // one cycle only
    EXPECT_TRUE(ps->isAlive());
    ps->advance(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(Effect, ColourAndSizeChangeOverLife) {
    build([](ParticleSystem& p) {
        p.bursts = {{0.0f, 1}};
        p.startLifetime = 2.0f;
        p.startSize = 1.0f;
        p.endSizeFactor = 3.0f;
        p.startColor = Color(1.0f, 1.0f, 1.0f, 0.5f);
        p.colorOverLife = {{0.0f, Color(1, 0, 0, 1)}, {1.0f, Color(0, 0, 1, 1)}};
    });
    ps->advance(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Half of the 2 s life has passed, so the colour is midway from red to blue and the size
    // midway from 1 to 3.
    const Particle& q = ps->particles()[0];
    EXPECT_NEAR(q.color.x, 0.5f, 0.03f);
    EXPECT_NEAR(q.color.z, 0.5f, 0.03f);
    EXPECT_NEAR(q.color.w, 0.5f, 1e-4f);  // start alpha times the key's
    EXPECT_NEAR(q.size, 2.0f, 0.05f);
}

TEST_F(Effect, UpdateRunsOnGameTimeWhileAdvanceRunsOnAnyTime) {
    build([](ParticleSystem& p) { p.rateOverTime = 10.0f; });
    world.frame();
    // A scale of 0 stops game time, so the second of frames below emits nothing, while the direct
    // advance still adds 10 particles for its 1 s.
    world.engine().clock().setTimeScale(0.0f);
    const int before = ps->particleCount();
    world.advance(1.0);
    EXPECT_EQ(ps->particleCount(), before);  // paused
    ps->advance(1.0f, true);                 // an effect kept alive on real time, with its children
    EXPECT_NEAR(ps->particleCount(), before + 10, 1);
    EXPECT_EQ(child->particleCount(), 0);  // not playing: advancing does not start it
    child->play();
    ps->advance(1.0f, true);
    EXPECT_NEAR(child->particleCount(), 5, 1);
}

TEST_F(Effect, NeverHoldsMoreThanItsMaximum) {
    build([](ParticleSystem& p) {
        p.bursts = {{0.0f, 500}};
        p.maxParticles = 64;
    });
    ps->advance(0.5f);
    EXPECT_EQ(ps->particleCount(), 64);
    // With a 10 s life no particle has died to make room, so emit must add nothing.
    ps->emit(10);
    EXPECT_EQ(ps->particleCount(), 64);
}

}  // namespace

// The spray fills its cone evenly and its spread of speeds and lifetimes, the same for a seed
// every time and different for another seed.
TEST(ParticleSpray, FillsItsConeEvenlyAndFollowsItsSeed) {
    auto spray = [](std::uint32_t seed) {
        engine::testing::World world;
        ParticleSystem* ps = nullptr;
        world.loadScene([&](Scene& s) {
            ps = &s.createObject("Spray").addComponent<ParticleSystem>();
            ps->rateOverTime = 0.0f;
            ps->bursts = {{0.0f, 4000}};
            ps->maxParticles = 4000;
            ps->coneAngle = 90.0f;
            ps->startSpeed = 2.0f;
            ps->speedVariation = 0.5f;
            ps->startLifetime = 10.0f;
            ps->lifetimeVariation = 0.2f;
            ps->seed = seed;
        });
        world.frame();
        // Returned by value, so the particles outlive the world, which ends with this call.
        return ps->particles();
    };
    const auto a = spray(7);
    ASSERT_EQ(a.size(), 4000u);
    int quadrant[4] = {};
    float lowest = 1.0f, slowest = 10.0f, fastest = 0.0f, shortest = 100.0f, longest = 0.0f;
    for (const auto& p : a) {
        const float speed = glm::length(p.velocity);
        const Vec3 d = p.velocity / speed;
        lowest = std::min(lowest, d.y);
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
        shortest = std::min(shortest, p.lifetime);
        longest = std::max(longest, p.lifetime);
        ++quadrant[(d.x >= 0.0f ? 1 : 0) + (d.z >= 0.0f ? 2 : 0)];
    }
    // Within a 90-degree cone (45 from the axis), and reaching its rim.
    EXPECT_GT(lowest, std::cos(glm::radians(45.0f)) - 1e-3f);
    EXPECT_LT(lowest, std::cos(glm::radians(45.0f)) + 0.02f);
    // An even spread puts 1000 in a quadrant with a standard deviation of about 27, so 120 is a
    // wide margin.
    for (int n : quadrant) EXPECT_NEAR(n, 1000, 120);
    // Speeds spread over 2 plus or minus half, so 1 to 3, and lifetimes over 10 plus or minus a
    // fifth, so 8 to 12; 4000 samples should come near both ends.
    EXPECT_NEAR(slowest, 1.0f, 0.05f);
    EXPECT_NEAR(fastest, 3.0f, 0.05f);
    EXPECT_NEAR(shortest, 8.0f, 0.05f);
    EXPECT_NEAR(longest, 12.0f, 0.05f);

    const auto again = spray(7);
    const auto other = spray(8);
    ASSERT_EQ(again.size(), a.size());
    int same = 0, differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        same += a[i].velocity == again[i].velocity ? 1 : 0;
        differ += glm::length(a[i].velocity - other[i].velocity) > 1e-3f ? 1 : 0;
    }
    EXPECT_EQ(same, 4000);
    EXPECT_GT(differ, 3900);
}

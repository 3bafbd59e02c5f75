#include <gtest/gtest.h>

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
    EXPECT_NEAR(ps->particleCount(), 12 + 3 + 20 + 12, 1);
}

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
    const Particle& q = ps->particles()[0];
    EXPECT_NEAR(q.color.x, 0.5f, 0.03f);
    EXPECT_NEAR(q.color.z, 0.5f, 0.03f);
    EXPECT_NEAR(q.color.w, 0.5f, 1e-4f);  // start alpha times the key's
    EXPECT_NEAR(q.size, 2.0f, 0.05f);
}

TEST_F(Effect, UpdateRunsOnGameTimeWhileAdvanceRunsOnAnyTime) {
    build([](ParticleSystem& p) { p.rateOverTime = 10.0f; });
    world.frame();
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
    ps->emit(10);
    EXPECT_EQ(ps->particleCount(), 64);
}

}  // namespace

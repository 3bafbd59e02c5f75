/*
 * Compares the particle effect's own time with about one second of frames, first with the game
 * running and then with it paused.
 */
#include "game/presentation/un_scaled_time.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace ridgeline;

TEST(UnScaledTime, EffectPlaysOnRealTimeAtNormalSpeed) {
    engine::testing::World world;
    render::ParticleSystem* ps = nullptr;
    world.loadScene([&](Scene& s) {
        Object& o = s.createObject("Effect");
        ps = &o.addComponent<render::ParticleSystem>();
        // Long enough that the effect does not end within the two seconds measured.
        ps->duration = 100.0f;
        o.addComponent<UnScaledTime>();
    });
    world.frames(60);
    const float running = ps->time();
    EXPECT_NEAR(running, 1.0f, 0.05f);  // not twice as fast while the game runs
    world.engine().clock().setTimeScale(0.0f);
    // Sixty more frames are another real second, though no game time passes.
    world.frames(60);
    EXPECT_NEAR(ps->time() - running, 1.0f, 0.02f);
}

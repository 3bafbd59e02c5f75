#include "kits/gore/gore_state.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "tests/kits/gore/gore_fixture.h"

using namespace engine;
using namespace gore;
using gore_test::GoreWorld;

namespace {

const render::MeshRenderer& firstRenderer(Object& character) {
    const auto* r = character.getComponentInChildren<render::MeshRenderer>();
    EXPECT_NE(r, nullptr);
    return *r;
}

}  // namespace

// Characters of one engine share their looks and meshes; another engine in the same
// process gets its own, which its renderer can own.
TEST(GoreState, LooksAndMeshesAreSharedWithinAnEngineOnly) {
    GoreWorld a;
    GoreWorld b;
    Object& second = buildGoreCharacter(a.scene(), {.position = Vec3(2.0f, 0.0f, 0.0f)});
    const auto& first = firstRenderer(*a.character);
    EXPECT_EQ(first.sharedMaterial, firstRenderer(second).sharedMaterial);
    EXPECT_EQ(first.mesh, firstRenderer(second).mesh);
    EXPECT_NE(first.sharedMaterial, firstRenderer(*b.character).sharedMaterial);
    EXPECT_NE(first.mesh, firstRenderer(*b.character).mesh);
}

// The blast count starts afresh in every engine, and each blast in one engine gets a new
// number, so two blasts' pieces never pass through each other.
TEST(GoreState, BlastsAreNumberedPerEngine) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GoreWorld w;
        Object& second = buildGoreCharacter(w.scene(), {.position = Vec3(3.0f, 0.0f, 0.0f)});
        w.world.frame();
        w.setup().ExplodeBody(w.character->worldPosition(), Vec3(0, 0, -1));
        second.getComponent<CharacterSetup>()->ExplodeBody(second.worldPosition(), Vec3(0, 0, -1));
        EXPECT_EQ(w.character->getComponent<physics::RigidBody>()->burstGroup, 1);
        EXPECT_EQ(second.getComponent<physics::RigidBody>()->burstGroup, 2);
    }
}

TEST(GoreState, TheCountSkipsZeroWhenItWrapsAround) {
    GoreState state;
    state.bursts = std::numeric_limits<int>::max();
    EXPECT_EQ(state.nextBurst(), 1);
}

/*
 * Drives a character with stick values for two seconds and checks where it went, which way it
 * faces and, for a weak push, that it stayed put. The position is read as the distance moved,
 * which relies on the character starting at the origin.
 */
#include "game/gore/character_movement.h"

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

// The stick turns the character to walk the way it points; the walk carries it there.
TEST(CharacterMovement, WalksTheWayTheStickPoints) {
    struct Case {
        float h, v;
        Vec3 heading;  // where the character should end up going
    };
    // Pushing the stick up means walking towards negative z. The last push has a length of about
    // 0.36, and its zero heading marks the case that must not move.
    const Case cases[] = {
        {0, 1, {0, 0, -1}}, {1, 0, {1, 0, 0}}, {-1, -1, {-0.7071f, 0, 0.7071f}}, {0.3f, 0.2f, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.h << "," << c.v);
        GoreWorld w;
        w.character->addComponent<CharacterMovement>();
        w.world.frame();
        w.world.engine().input().setAxis("Horizontal", c.h);
        w.world.engine().input().setAxis("Vertical", c.v);
        w.world.advance(2.0);
        Vec3 moved = w.character->worldPosition();
        if (c.heading == Vec3(0)) {
            EXPECT_LT(glm::length(moved), 0.01f);  // inside the dead zone: stands
            EXPECT_EQ(w.character->getComponent<CharacterAnimator>()->GetFloat("Speed"), 0.0f);
        } else {
            // The path includes the initial turn, so its direction may be off by about 18 degrees,
            // while the final facing may be off by only 8.
            EXPECT_GT(glm::dot(glm::normalize(moved), c.heading), 0.95f);
            EXPECT_GT(glm::length(moved), 1.5f);
            EXPECT_GT(glm::dot(w.character->forward(), c.heading), 0.99f);
        }
    }
}

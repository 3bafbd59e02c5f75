// A soldier's body swept through the world: never left inside what it walks into.
#include "kits/shooter/character_motor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/nav_mesh.h"
#include "fixture.h"
#include "kits/shooter/enemy_ai.h"

using namespace shooter;
using engine::Vec3;

namespace {

// Compares x and z only, so height does not matter; a point exactly on a wall's face counts as
// outside.
bool insideBox(Vec3 p, Vec3 centre, Vec3 half) {
    return std::fabs(p.x - centre.x) < half.x && std::fabs(p.z - centre.z) < half.z;
}

// Call it once the ground and walls are in place, since the mesh is built from the scene as it
// stands. A failed assertion here ends only this helper, and the calling test goes on.
void buildNav(engine::Scene& s) {
    engine::navigation::NavSettings settings;
    settings.layers = layers::walkable;
    ASSERT_TRUE(engine::navigation::NavMesh::of(s).build(settings).ok);
}

}  // namespace

TEST(SoldierMovement, NeverEndsAStepInsideACollider) {
    struct Case {
        const char* name;
        bool navigation;
        Vec3 start;
    };
    const Case cases[] = {
        {"chasing round a house along the mesh", true, {0, 0, -22}},
        {"chasing into a house's wall without a mesh", false, {0, 0, -22}},
        {"set up inside the house", true, {0.5f, 0, -10}},
    };
    // The house covers x from -3 to 3 and z from -13 to -7, so it blocks the straight way from z =
    // -22 to the noise at z = 2. The third start, (0.5, -10), lies inside it, and the soldier must
    // be out by the first check.
    const Vec3 house(0, 1.7f, -10), half(3, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        fixture::wall(s, house, half * 2.0f);
        if (c.navigation) buildNav(s);
        auto& soldier = buildSoldier(s, fixture::soldier("Runner", c.start, 180.0f));
        auto* ai = soldier.object().getComponent<EnemyAI>();
        auto* motor = soldier.object().getComponent<CharacterMotor>();
        ASSERT_NE(motor, nullptr);
        world.frame();
        ai->alert({0, 0, 2});  // heard from beyond the house
        bool everInside = false;
        for (int i = 0; i < 60 * 12; ++i) {
            world.frame();
            Vec3 p = soldier.object().worldPosition();
            // Tested after every frame, because a body that slips in and out again would look fine
            // at the end. The motor's own answer is backed by a plain position test that does not
            // depend on it.
            if (motor->overlapping() || insideBox(p, house, half)) everInside = true;
        }
        EXPECT_FALSE(everInside);
        // Without a mesh he only has to stay out of the wall; arriving is not expected.
        if (c.navigation) {
            Vec3 p = soldier.object().worldPosition();
            EXPECT_LT(glm::distance(Vec3(p.x, 0, p.z), Vec3(0, 0, 2)), 2.5f) << "got round the house";
            EXPECT_NEAR(p.y, 0.0f, 0.1f) << "on the ground";
        }
    }
}

// A body standing still is not swept again while nothing has moved; these are the ways
// something can still move it, each of which must be seen.
TEST(SoldierMovement, StillBodyFollowsWhatMovesItOrUnderIt) {
    enum class Change { push, groundRemoved, groundMoved };
    const struct {
        const char* name;
        Change change;
    } cases[] = {{"pushed off a ledge", Change::push},
                 {"its ledge destroyed", Change::groundRemoved},
                 {"its ledge lowered", Change::groundMoved}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        engine::Scene& s = world.scene();
        fixture::ground(s);
        engine::Object& ledge = fixture::wall(s, {0, 0.5f, 0}, {2, 1, 2});
        engine::Object& body = s.createObject("Body");
        body.local().position = {0, 1.0f, 0};
        auto& motor = body.addComponent<CharacterMotor>();
        world.frame();
        // Moves of zero length let the body settle and come to a standstill, the state in which
        // the sweep is skipped.
        for (int i = 0; i < 10; ++i) motor.move(Vec3(0.0f), 1.0f / 60.0f);
        ASSERT_NEAR(body.worldPosition().y, 1.0f, 0.05f) << "standing on the ledge";
        ASSERT_TRUE(motor.isGrounded());

        // The ledge ends at x = 1, so at x = 3 there is only the ground below.
        if (c.change == Change::push) body.setWorldPosition({3.0f, 1.0f, 0.0f});
        if (c.change == Change::groundRemoved) s.destroy(ledge);
        if (c.change == Change::groundMoved) ledge.local().position.y = -0.2f;
        world.frame();
        for (int i = 0; i < 60; ++i) motor.move(Vec3(0.0f), 1.0f / 60.0f);
        // The lowered ledge is 1 m high and centred at -0.2, which puts its top at 0.3; in the
        // other two cases the body lands on the ground at 0.
        const float floor = c.change == Change::groundMoved ? 0.3f : 0.0f;
        EXPECT_NEAR(body.worldPosition().y, floor, 0.05f) << "came down to what is now below";
        EXPECT_TRUE(motor.isGrounded());
    }
}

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

bool insideBox(Vec3 p, Vec3 centre, Vec3 half) {
    return std::fabs(p.x - centre.x) < half.x && std::fabs(p.z - centre.z) < half.z;
}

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
            if (motor->overlapping() || insideBox(p, house, half)) everInside = true;
        }
        EXPECT_FALSE(everInside);
        if (c.navigation) {
            Vec3 p = soldier.object().worldPosition();
            EXPECT_LT(glm::distance(Vec3(p.x, 0, p.z), Vec3(0, 0, 2)), 2.5f) << "got round the house";
            EXPECT_NEAR(p.y, 0.0f, 0.1f) << "on the ground";
        }
    }
}

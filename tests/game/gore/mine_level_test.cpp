#include "game/gore/mine_level.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/gore/limb.h"
#include "tests/game/gore/gore_fixture.h"

using namespace engine;
using namespace ridgeline;
using gore_test::GoreWorld;

namespace {

// A mine-field fixture: the manager, the character with ExplodeCharacter, a mine or goal
// placed by the test.
struct MineWorld : GoreWorld {
    MineLevelManager* manager = nullptr;
    Object* dead = nullptr;
    Object* win = nullptr;

    MineWorld() {
        Object& m = scene().createObject("LevelManager");
        m.setTag("LevelManager");
        manager = &m.addComponent<MineLevelManager>();
        dead = &scene().createObject("Dead");
        win = &scene().createObject("Win");
        dead->setActive(false);
        win->setActive(false);
        manager->deadObj = dead;
        manager->winObj = win;
        character->addComponent<ExplodeCharacter>();
        world.frame();
    }
    Object& trigger(const std::string& name, Vec3 at, float radius) {
        Object& o = scene().createObject(name);
        o.local().position = at;
        o.addComponent<physics::SphereCollider>(radius).isTrigger = true;
        return o;
    }
};

}  // namespace

// A foot on a mine: the character blows apart, ExplodeCharacter hears it, the dead object
// shows and the level restarts 3 seconds later. The mine stays armed and in place.
TEST(MineScript, ALimbOnAMineExplodesTheCharacterAndTheLevelRestarts) {
    MineWorld w;
    w.world.setBuildList({{"Other", [](Scene&) {}}, {"MineLevel", [](Scene&) {}}});
    ObjectRef mine = &w.trigger("Mine", Vec3(0.15f, 0.05f, -0.8f), 0.3f);
    mine->addComponent<MineScript>();
    w.world.frames(2);
    EXPECT_FALSE(w.setup().headOff);  // not yet touching
    mine->local().position = Vec3(0.11f, 0.05f, 0.0f);
    w.world.frames(2);
    EXPECT_TRUE(w.setup().headOff);
    EXPECT_TRUE(w.dead->activeSelf());
    EXPECT_FALSE(w.win->activeSelf());
    EXPECT_TRUE(mine);
    w.world.advance(2.8);
    EXPECT_TRUE(mine);  // the same scene still
    w.world.advance(0.3);
    EXPECT_FALSE(mine);  // reloaded
}

// Only limb colliders count for the mine, and only the character's own body layer for the goal.
TEST(MineScript, IgnoresWhatIsNotALimbAndTheGoalOnlyLayer13) {
    struct Case {
        const char* what;
        int layer;
        bool withLimb;
        bool explodes;  // on a mine
        bool wins;      // on the goal
    };
    const Case cases[] = {
        {"a limb", gore::limbLayer, true, true, false},
        {"a Limb component on another layer", 0, true, false, false},
        {"the Limb layer without the component", gore::limbLayer, false, false, false},
        {"the walker's own body layer", gore::goalLayer, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MineWorld w;
        Object& mine = w.trigger("Mine", Vec3(10, 0, 0), 0.5f);
        mine.addComponent<MineScript>();
        Object& goal = w.trigger("Goal", Vec3(-10, 0, 0), 0.5f);
        goal.addComponent<MineWin>();
        w.world.frame();
        for (Vec3 at : {Vec3(10, 0, 0), Vec3(-10, 0, 0)}) {
            Object& probe = w.scene().createObject("Probe");
            probe.setLayer(c.layer);
            probe.local().position = at;
            probe.addComponent<physics::SphereCollider>(0.2f);
            probe.addComponent<physics::RigidBody>().isKinematic = true;
            if (c.withLimb) probe.addComponent<Limb>().parent = w.character;
        }
        w.world.frames(3);
        EXPECT_EQ(w.setup().headOff, c.explodes);
        EXPECT_EQ(w.dead->activeSelf(), c.explodes);
        EXPECT_EQ(w.win->activeSelf(), c.wins);
    }
}

// A tap shoots the limb under the pointer, and only a limb: another collider of the same
// character in front of it (its body capsule, on its own layer) stops nothing when the
// mask leaves that layer out, and hits nothing when the mask takes it in.
TEST(Shoot, ATapHitsTheLimbUnderThePointer) {
    struct Case {
        const char* what;
        physics::LayerMask mask;
        float expectHealth;
    };
    const Case cases[] = {
        {"limbs only", physics::layerBit(gore::limbLayer), 50.0f},
        {"the body capsule in the way", physics::allLayers, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GoreWorld w({.yaw = 180.0f});
        Object& cam = w.scene().createObject("Camera");
        cam.setTag("MainCamera");
        cam.local().position = Vec3(0.0f, 1.31f, 4.0f);
        cam.addComponent<render::Camera>();
        auto& shoot = cam.addComponent<Shoot>();
        shoot.hitMask = c.mask;
        w.world.frame();
        w.world.engine().input().setPointer(Vec2(0.5f, 0.5f));  // the chest
        w.world.engine().input().tapButton("Fire1");
        w.world.frames(2);
        EXPECT_EQ(w.setup().health, c.expectHealth);
        EXPECT_EQ(shoot.weaponType, 0);
    }
}

TEST(Spawn, KeyJCopiesACharacterInAtTheSpawnPointEachTime) {
    GoreWorld w;
    Object& point = w.scene().createObject("SpawnPoint");
    point.local().position = Vec3(2, 0, -3);
    auto& spawn = w.scene().createObject("Spawner").addComponent<Spawn>();
    spawn.zombie = gore_templates::character;
    spawn.spawnPoint = &point;
    w.world.frame();
    for (int i = 0; i < 2; ++i) {
        w.world.engine().input().tapButton("J");
        w.world.frames(2);
    }
    EXPECT_EQ(spawn.spawned, 2);
    auto characters = w.scene().findAll<CharacterSetup>();
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_EQ(characters[1]->object().worldPosition(), Vec3(2, 0, -3));
    EXPECT_EQ(characters[2]->object().worldPosition(), Vec3(2, 0, -3));
}

// The stick turns the character to walk the way it points; the walk carries it there.
TEST(CharacterMovement, WalksTheWayTheStickPoints) {
    struct Case {
        float h, v;
        Vec3 heading;  // where the character should end up going
    };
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
            EXPECT_GT(glm::dot(glm::normalize(moved), c.heading), 0.95f);
            EXPECT_GT(glm::length(moved), 1.5f);
            EXPECT_GT(glm::dot(w.character->forward(), c.heading), 0.99f);
        }
    }
}

#include "game/gore/mine_script.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "game/gore/mine_win.h"
#include "kits/gore/limb.h"
#include "tests/game/gore/mine_fixture.h"

using namespace engine;
using namespace gore;
using namespace ridgeline;
using gore_test::GoreWorld;
using gore_test::MineWorld;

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
        {"a limb", gore::layers::limb, true, true, false},
        {"a Limb component on another layer", gore::layers::standard, true, false, false},
        {"the Limb layer without the component", gore::layers::limb, false, false, false},
        {"the walker's own body layer", gore::layers::characterBody, false, false, true},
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

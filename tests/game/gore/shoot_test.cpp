#include "game/gore/shoot.h"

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
        {"limbs only", physics::layerBit(gore::layers::limb), 50.0f},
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

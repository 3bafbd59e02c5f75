/*
 * Checks the dissolve components on two points: how long a full sweep lasts, and whether objects
 * that begin with one shared material stay independent. The first test runs a table of cases, each
 * in a fresh world, where a start function triggers the sweep and returns the condition that ends
 * the timing. The second dissolves boxes side by side and compares their material instances with
 * each other and with the shared one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "kits/gore/dissolve_after_seconds.h"
#include "kits/gore/dissolve_on_click.h"
#include "kits/gore/dissolve_on_collision.h"
#include "kits/gore/dissolve_on_scene_load.h"
#include "kits/gore/dissolve_random_pattern.h"
#include "tests/kits/gore/dissolve_fixture.h"

using namespace engine;
using namespace gore;
using gore_test::DissolveWorld;
using gore_test::setUp;

// With the defaults the power starts at 0.65 and falls by 0.0783 a second; each component
// stops at its own end value.
TEST(Dissolve, SweepsEndAtEachComponentsEndValue) {
    // The expected seconds follow from the start power, the end power and the rate. At 0.0783 a
    // second, 5.74 s takes 0.65 down to about 0.2, 9.57 s to about -0.1 and 14.68 s to about -0.5.
    struct Case {
        const char* what;
        double seconds;
        std::function<std::function<bool()>(DissolveWorld&)> start;
    };
    const auto pattern = render::texture("Noise");
    const Case cases[] = {
        {"a tap on DissolveAfterSeconds", 5.74,
         [&](DissolveWorld& w) -> std::function<bool()> {
             auto& c = w.thing("Statue").addComponent<DissolveAfterSeconds>();
             setUp(c, pattern);
             w.world.frame();
             w.tap();
             w.world.frame();
             // The dissolve flag alone is not enough, because it is also false before a sweep
             // begins. The negative slice amount shows that one really ran.
             return [&c] { return !c.dissolve && c.sliceAmount < 0; };
         }},
        {"a tap on DissolveOnClick", 5.74,
         [&](DissolveWorld& w) -> std::function<bool()> {
             auto& c = w.thing("Ball").addComponent<DissolveOnClick>();
             setUp(c, pattern);
             w.world.frame();
             w.tap();
             w.world.frame();
             return [&c] { return !c.dissolve && c.sliceAmount < 0; };
         }},
        {"a contact with DissolveOnCollision", 9.57,
         [&](DissolveWorld& w) -> std::function<bool()> {
             Object& pad = w.scene().createObject("Pad");
             pad.addComponent<physics::BoxCollider>(Vec3(2.0f)).isTrigger = true;
             setUp(pad.addComponent<DissolveOnCollision>(), pattern);
             Object& other = w.thing("Other");
             other.addComponent<physics::RigidBody>().isKinematic = true;
             // The end of this sweep destroys the pad, so the condition holds an ObjectRef by
             // value; a reference to the component would dangle by then.
             ObjectRef ref = &pad;
             w.world.frame();
             return [ref] { return !ref; };
         }},
        {"the start of the scene for DissolveOnSceneLoad", 14.68,
         [&](DissolveWorld& w) -> std::function<bool()> {
             Object& o = w.thing("Crate");
             // No tap or contact is needed here. The test puts the dissolve shader on the material
             // itself, and the first frame starts the sweep.
             o.getComponent<render::MeshRenderer>()->material().setShader("dissolve");
             auto& c = o.addComponent<DissolveOnSceneLoad>();
             w.world.frame();
             return [&c] { return !c.dissolve; };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DissolveWorld w;
        auto done = c.start(w);
        // If a sweep never ends, until gives up after its default 30 s, and the comparison below
        // fails instead of the test hanging.
        double t = w.until(done) + w.world.frameTime();  // the starting frame swept too
        EXPECT_NEAR(t, c.seconds, 0.05);
    }
}

// Every object dissolves on its own material instance, with a pattern offset from 1 to 10
// (except the collision dissolver, which sets none).
TEST(Dissolve, EachObjectGetsItsOwnMaterialAndPatternOffset) {
    DissolveWorld w;
    // None of the boxes stands at the centre of the view, where the tap lands.
    Object& a = w.thing("A", Vec3(-1.0f, 0.0f, 0.0f));
    Object& b = w.thing("B", Vec3(1.0f, 0.0f, 0.0f));
    Object& c = w.thing("C", Vec3(3.0f, 0.0f, 0.0f));
    setUp(a.addComponent<DissolveAfterSeconds>(), render::texture("Noise"));
    setUp(b.addComponent<DissolveAfterSeconds>(), render::texture("Noise"));
    c.getComponent<render::MeshRenderer>()->material().setShader("dissolve");
    c.addComponent<DissolveRandomPattern>();
    w.world.frame();
    w.tap();
    w.world.frames(2);
    render::Material& ma = a.getComponent<render::MeshRenderer>()->material();
    render::Material& mb = b.getComponent<render::MeshRenderer>()->material();
    EXPECT_NE(&ma, &mb);
    // All three boxes were built with this material, so a component writing to it directly would
    // change its shader or leave the power value behind here.
    EXPECT_EQ(w.shared->shader(), "lit");
    EXPECT_FALSE(w.shared->hasFloat("_DissolvePower"));
    EXPECT_EQ(ma.shader(), "dissolve");
    EXPECT_EQ(ma.getFloat("_DissolveEmissionThickness"), -0.05f);
    EXPECT_EQ(ma.getColor("_DissolveEmissionColor"), Color(1.0f, 0.5f, 0.0f, 1.0f));
    for (render::Material* m : {&ma, &mb, &c.getComponent<render::MeshRenderer>()->material()}) {
        Vec2 off = m->getTextureOffset("_DissolveTex");
        EXPECT_GE(off.x, 1.0f);
        EXPECT_LE(off.x, 10.0f);
        EXPECT_GE(off.y, 1.0f);
        EXPECT_LE(off.y, 10.0f);
    }
    // Separate instances could still carry the same offset; this shows that each object drew its
    // own. A difference in x or y alone is enough.
    EXPECT_NE(ma.getTextureOffset("_DissolveTex"), mb.getTextureOffset("_DissolveTex"));
}

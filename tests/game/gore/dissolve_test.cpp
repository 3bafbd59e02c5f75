/*
 * Runs the dissolve components in a small world with one camera and checks when a sweep starts,
 * how long it lasts and what it leaves on the material. A test places a box, attaches a component,
 * runs a frame so that it can start, then triggers it by a tap, a contact or nothing at all, and
 * steps frames until a condition holds. Timing is counted in frames of game time, so the results
 * do not depend on how fast the machine is.
 */
#include "game/gore/dissolve.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace ridgeline;

namespace {

// Holds the world and one lit material that every box from thing() is created with. Sharing it is
// deliberate: a component that wrote to the shared material instead of the object's own would
// change all the boxes, and the last test looks for that.
struct DissolveWorld {
    engine::testing::World world;
    render::MaterialPtr shared = render::Material::lit(Color(0.5f));

    DissolveWorld() {
        Object& cam = world.scene().createObject("Camera");
        cam.setTag("MainCamera");
        cam.local().position = Vec3(0.0f, 0.0f, 5.0f);
        cam.addComponent<render::Camera>();
    }
    Scene& scene() { return world.scene(); }
    // A box in front of the camera, in the middle of the view.
    Object& thing(const std::string& name, Vec3 at = Vec3(0.0f)) {
        Object& o = scene().createObject(name);
        o.local().position = at;
        o.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(1.0f)), shared);
        o.addComponent<physics::BoxCollider>(Vec3(1.0f));
        return o;
    }
    // Press and release are both set before any frame runs, so a tap has no effect until the
    // caller steps the world.
    void tap(Vec2 at = Vec2(0.5f)) {
        world.engine().input().setPointer(at);
        world.engine().input().setPointerHeld(true);
        world.engine().input().setPointerHeld(false);
    }
    // Seconds of game time until `done`, frame by frame (at most `limit`).
    double until(const std::function<bool()>& done, double limit = 30.0) {
        // The condition is tested before the first step, so one that already holds gives 0. A
        // condition that never comes true gives about 30, far from the expected times, so the
        // caller's check fails instead of the loop hanging.
        double t = 0.0;
        while (!done() && t < limit) {
            world.frame();
            t += world.frameTime();
        }
        return t;
    }
    static float power(Object& o) {
        return o.getComponent<render::MeshRenderer>()->material().getFloat("_DissolvePower");
    }
};

// Works for any component that has these two fields. The colour is an arbitrary but recognisable
// one that the material test reads back.
template <class T>
void setUp(T& c, const render::TexturePtr& pattern) {
    c.dissolvePattern = pattern;
    c.dissolveEmissionColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
}

}  // namespace

// With the defaults the power starts at 0.65 and falls by 0.0783 a second; each component
// stops at its own end value.
TEST(Dissolve, SweepsEndAtEachComponentsEndValue) {
    // Each start function sets its trigger going, runs the first frame of the sweep and returns
    // the condition that means finished. The expected times follow from the rate: 5.74 s * 0.0783
    // is about 0.45, so the power ends near 0.2; 9.57 s ends near -0.1 and 14.68 s near -0.5.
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
             // The dissolve flag is also false before a sweep begins, so the negative slice amount
             // is what tells finished from not started.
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
             // The end of this sweep is the pad's own destruction, so the condition must hold a
             // reference that turns null and not a plain pointer or C++ reference to the pad. It
             // is captured by value because this local is gone once the lambda returns.
             ObjectRef ref = &pad;
             w.world.frame();
             return [ref] { return !ref; };
         }},
        {"the start of the scene for DissolveOnSceneLoad", 14.68,
         [&](DissolveWorld& w) -> std::function<bool()> {
             Object& o = w.thing("Crate");
             // The dissolve shader is set by hand here, before the component is added; the other
             // cases leave the shader to their components.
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
        double t = w.until(done) + w.world.frameTime();  // the starting frame swept too
        // 0.05 s is three frames at 60 a second.
        EXPECT_NEAR(t, c.seconds, 0.05);
    }
}

// A second tap after a finished sweep sets it going again, but the slice amount is where
// the first left it, so the very next step is already past the end.
TEST(Dissolve, ASecondTapAfterAFinishedSweepEndsAtOnce) {
    DissolveWorld w;
    Object& o = w.thing("Statue");
    auto& c = o.addComponent<DissolveAfterSeconds>();
    setUp(c, render::texture("Noise"));
    w.world.frame();
    w.tap();
    // Both conditions are needed, since the flag alone is false before the tap has been handled
    // and the loop would stop at once.
    w.until([&] { return c.sliceAmount < 0 && !c.dissolve; });
    const float slice = c.sliceAmount;
    w.tap();
    w.world.frame();
    w.world.frame();  // the release
    EXPECT_FALSE(c.dissolve);
    EXPECT_LT(c.sliceAmount, slice);
    // One frame of sweeping is about 0.0783 / 60 = 0.0013, so a limit of 0.01 allows a few steps
    // but not a sweep that started over or kept running.
    EXPECT_GT(c.sliceAmount, slice - 0.01f);
    EXPECT_LT(DissolveWorld::power(o), 0.2f);
}

// The countdown runs on game time and taps before it is over do nothing.
TEST(Dissolve, AfterSecondsWaitsForItsCountdown) {
    DissolveWorld w;
    auto& c = w.thing("Statue").addComponent<DissolveAfterSeconds>();
    setUp(c, render::texture("Noise"));
    c.timeToDissolve = 3.0f;
    w.world.frame();
    w.world.advance(1.0);
    w.tap();
    w.world.frames(3);
    EXPECT_FALSE(c.dissolve);
    // With the time scale at zero, five seconds of stepping must take nothing off the countdown.
    w.world.engine().clock().setTimeScale(0.0f);
    w.world.advance(5.0);
    EXPECT_FALSE(c.timerOver);
    // One second and three frames have been used: 3 - 1 - 0.05 leaves about 1.95 s, which the 2.1
    // s below is enough to finish.
    EXPECT_NEAR(c.timeToDissolve, 2.0f - 3.0f / 60.0f, 0.03f);
    w.world.engine().clock().setTimeScale(1.0f);
    w.world.advance(2.1);
    EXPECT_TRUE(c.timerOver);
    // The early tap was dropped, not remembered: the end of the countdown does not start the
    // sweep, a new tap does.
    EXPECT_FALSE(c.dissolve);
    w.tap();
    w.world.frames(2);
    EXPECT_TRUE(c.dissolve);
}

// Only an object with the wanted tag dissolves, and it loses the tag so that no second
// dissolver takes it; the first hides itself and stops reacting.
TEST(Dissolve, OnCollisionWithATagTakesOnlyThatTagOnce) {
    DissolveWorld w;
    auto pad = [&](const std::string& name, Vec3 at) -> DissolveOnCollision& {
        Object& p = w.scene().createObject(name);
        p.local().position = at;
        p.addComponent<render::MeshRenderer>(render::Mesh::box(Vec3(1.0f)), w.shared);
        p.addComponent<physics::BoxCollider>(Vec3(2.0f)).isTrigger = true;
        auto& d = p.addComponent<DissolveOnCollision>();
        setUp(d, render::texture("Noise"));
        d.checkForTag = true;
        d.objectTag = "Ball";
        return d;
    };
    auto& first = pad("First", Vec3(0.0f));
    // Half a unit apart, the two trigger boxes overlap, and both the stranger and the ball sit
    // inside both of them. Either pad could therefore take the ball, and the test accepts
    // whichever does.
    auto& second = pad("Second", Vec3(0.0f, 0.0f, 0.5f));
    Object& stranger = w.thing("Stranger", Vec3(0.0f, 0.3f, 0.0f));
    stranger.setTag("Crate");
    // Kinematic bodies stay where they are put, so gravity or the overlap between the two objects
    // cannot carry them out of the pads.
    stranger.addComponent<physics::RigidBody>().isKinematic = true;
    w.world.frames(3);
    EXPECT_FALSE(first.collided || second.collided);

    Object& ball = w.thing("Ball", Vec3(0.0f, -0.3f, 0.0f));
    ball.setTag("Ball");
    ball.addComponent<physics::RigidBody>().isKinematic = true;
    w.world.frames(3);
    // Adding the two flags gives 1 only if exactly one pad reacted; 2 would mean that the tag was
    // removed too late to stop the second.
    EXPECT_EQ(first.collided + second.collided, 1);
    DissolveOnCollision& taker = first.collided ? first : second;
    EXPECT_EQ(taker.collidedObject.get(), &ball);
    EXPECT_EQ(ball.tag(), "Untagged");
    EXPECT_FALSE(taker.object().getComponent<render::MeshRenderer>()->isEnabled());
    EXPECT_FALSE(taker.object().getComponent<physics::Collider>()->isEnabled());
    EXPECT_TRUE(taker.dissolve);
    EXPECT_EQ(ball.getComponent<render::MeshRenderer>()->material().shader(), "dissolve");
}

// Every object dissolves on its own material instance, with a pattern offset from 1 to 10
// (except the collision dissolver, which sets none).
TEST(Dissolve, EachObjectGetsItsOwnMaterialAndPatternOffset) {
    DissolveWorld w;
    Object& a = w.thing("A", Vec3(-1.0f, 0.0f, 0.0f));
    Object& b = w.thing("B", Vec3(1.0f, 0.0f, 0.0f));
    Object& c = w.thing("C", Vec3(3.0f, 0.0f, 0.0f));
    setUp(a.addComponent<DissolveAfterSeconds>(), render::texture("Noise"));
    setUp(b.addComponent<DissolveAfterSeconds>(), render::texture("Noise"));
    c.getComponent<render::MeshRenderer>()->material().setShader("dissolve");
    c.addComponent<DissolveRandomPattern>();
    w.world.frame();
    // The tap lands in the middle of the view, between A (x from -1.5 to -0.5) and B (0.5 to 1.5),
    // and A's material must still end up on the dissolve shader.
    w.tap();
    w.world.frames(2);
    render::Material& ma = a.getComponent<render::MeshRenderer>()->material();
    render::Material& mb = b.getComponent<render::MeshRenderer>()->material();
    EXPECT_NE(&ma, &mb);
    // The shared material must keep its shader and gain no dissolve value, or every other object
    // using it would change too.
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
    EXPECT_NE(ma.getTextureOffset("_DissolveTex"), mb.getTextureOffset("_DissolveTex"));
}

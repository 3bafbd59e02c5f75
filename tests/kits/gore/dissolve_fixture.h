#pragma once
// A camera looking at boxes that can dissolve, and taps on the screen.
#include <functional>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"

namespace gore_test {

struct DissolveWorld {
    engine::testing::World world;
    engine::render::MaterialPtr shared = engine::render::Material::lit(engine::Color(0.5f));

    DissolveWorld() {
        engine::Object& cam = world.scene().createObject("Camera");
        cam.setTag("MainCamera");
        cam.local().position = engine::Vec3(0.0f, 0.0f, 5.0f);
        cam.addComponent<engine::render::Camera>();
    }
    engine::Scene& scene() { return world.scene(); }
    // A box in front of the camera, in the middle of the view.
    engine::Object& thing(const std::string& name, engine::Vec3 at = engine::Vec3(0.0f)) {
        engine::Object& o = scene().createObject(name);
        o.local().position = at;
        o.addComponent<engine::render::MeshRenderer>(engine::render::Mesh::box(engine::Vec3(1.0f)), shared);
        o.addComponent<engine::physics::BoxCollider>(engine::Vec3(1.0f));
        return o;
    }
    void tap(engine::Vec2 at = engine::Vec2(0.5f)) {
        world.engine().input().setPointer(at);
        world.engine().input().setPointerHeld(true);
        world.engine().input().setPointerHeld(false);
    }
    // Seconds of game time until `done`, frame by frame (at most `limit`).
    double until(const std::function<bool()>& done, double limit = 30.0) {
        double t = 0.0;
        while (!done() && t < limit) {
            world.frame();
            t += world.frameTime();
        }
        return t;
    }
    static float power(engine::Object& o) {
        return o.getComponent<engine::render::MeshRenderer>()->material().getFloat("_DissolvePower");
    }
};

template <class T>
void setUp(T& c, const engine::render::TexturePtr& pattern) {
    c.dissolvePattern = pattern;
    c.dissolveEmissionColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
}

}  // namespace gore_test

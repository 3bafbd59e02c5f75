/*
 * Puts objects straight ahead of a camera at several distances and asks the camera why each one is
 * drawn or dropped. The culling component shares the camera's object and supplies the layer
 * distances; the test sets none itself, so the answers show what the component configured.
 * Renderers are stored in case order, which pairs each answer with its expectation by index.
 */
#include "game/presentation/camera_culling.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "game/data/layers.h"

using namespace engine;
using namespace ridgeline;

TEST(CameraCulling, SmallSceneryAndGrassStopAtTheirDistancesButDistantShotsStayDrawn) {
    struct Case {
        const char* what;
        int layer;
        float distance;
        render::CullReason expected;
    };
    // The cases bracket the limits: small scenery must stop somewhere between 50 and 150, grass
    // between 20 and 50.
    const Case cases[] = {
        {"a stone past the small scenery's distance", layers::smallScenery, 150.0f,
         render::CullReason::BeyondLayerDistance},
        {"a stone at mid range", layers::smallScenery, 50.0f, render::CullReason::Drawn},
        {"a tuft at mid range, where it is a few pixels", layers::grass, 50.0f,
         render::CullReason::BeyondLayerDistance},
        {"a tuft near the player", layers::grass, 20.0f, render::CullReason::Drawn},
        // A shot's tracer and impact far away are what the player is looking at.
        {"a tracer far away", layers::effects, 150.0f, render::CullReason::Drawn},
    };
    engine::testing::World world;
    render::Camera* cam = nullptr;
    std::vector<render::MeshRenderer*> renderers;
    world.loadScene([&](Scene& s) {
        Object& camera = s.createObject("Camera");
        cam = &camera.addComponent<render::Camera>();
        // Well beyond the farthest object at 150, so the far plane is never the reason for a drop.
        cam->farClip = 400.0f;
        camera.addComponent<CameraCulling>();
        auto box = render::Mesh::box();
        auto mat = render::Material::lit(Color(1.0f));
        for (const Case& c : cases) {
            Object& o = s.createObject(c.what);
            o.local().position = {0.0f, 0.0f, -c.distance};
            o.setLayer(c.layer);
            renderers.push_back(&o.addComponent<render::MeshRenderer>(box, mat));
        }
    });
    // The component needs a frame to pass its distances to the camera before the decisions are
    // asked for.
    world.frame();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cam->cullDecision(*renderers[i]), cases[i].expected) << cases[i].what;
}

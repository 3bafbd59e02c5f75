#include "game/presentation/camera_culling.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "game/data/layers.h"

using namespace engine;
using namespace ridgeline;

TEST(CameraCulling, SmallSceneryFadesBeyondItsDistanceButDistantShotsStayDrawn) {
    engine::testing::World world;
    render::Camera* cam = nullptr;
    render::MeshRenderer* farScenery = nullptr;
    render::MeshRenderer* farTracer = nullptr;
    world.loadScene([&](Scene& s) {
        Object& camera = s.createObject("Camera");
        cam = &camera.addComponent<render::Camera>();
        cam->farClip = 400.0f;
        camera.addComponent<CameraCulling>();
        auto box = render::Mesh::box();
        auto mat = render::Material::lit(Color(1.0f));
        Object& scenery = s.createObject("Stone");
        scenery.local().position = {0.0f, 0.0f, -150.0f};
        scenery.setLayer(layers::smallScenery);
        farScenery = &scenery.addComponent<render::MeshRenderer>(box, mat);
        Object& tracer = s.createObject("Tracer");
        tracer.local().position = {0.0f, 0.0f, -150.0f};
        tracer.setLayer(layers::effects);
        farTracer = &tracer.addComponent<render::MeshRenderer>(box, mat);
    });
    world.frame();
    EXPECT_EQ(cam->cullDecision(*farScenery), render::CullReason::BeyondLayerDistance);
    EXPECT_EQ(cam->cullDecision(*farTracer), render::CullReason::Drawn)
        << "a shot's tracer and impact 150 m away are what the player is looking at";
}

/*
 * Checks how a camera turns viewport points into rays and back, which renderers it culls and for
 * what reason, and what a render list then holds for drawing: cameras in order, batches, terrain
 * pieces, blob shadows and packed particle data. The tests share a fixture that loads one scene
 * with a main camera. Those that add objects run a frame before they ask the camera or build a
 * list. Changes to camera or quality settings count from the next query or build, so several cases
 * can run against one scene without another frame.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_list.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;
using namespace engine::render;

// A camera at (0, 2, 10) looking along -Z on a 1280x720 screen.
struct CameraScene : ::testing::Test {
    engine::testing::World world;
    Camera* cam = nullptr;
    // Boxes share this mesh and this material, so copies that differ only in place can fall into
    // one batch.
    MeshPtr box = Mesh::box();
    MaterialPtr mat = Material::lit(Color(1.0f));

    void SetUp() override {
        world.loadScene([this](Scene& s) {
            Object& o = s.createObject("Camera");
            o.setTag("MainCamera");
            o.local().position = {0.0f, 2.0f, 10.0f};
            cam = &o.addComponent<Camera>();
            cam->fieldOfView = 60.0f;
            cam->nearClip = 0.5f;
            cam->farClip = 200.0f;
        });
        world.frame();
    }
    // Reads the fixture's mesh at the time of the call, so a test can swap box first and place
    // another shape with the same helper. The returned renderer is there for further settings; run
    // a frame before asking whether it is drawn.
    MeshRenderer& boxAt(Vec3 p, int layer = 0) {
        Object& o = world.scene().createObject("Box");
        o.local().position = p;
        o.setLayer(layer);
        return o.addComponent<MeshRenderer>(box, mat);
    }
};

TEST_F(CameraScene, ViewportRaysStartOnTheNearPlaneAndSpanTheFieldOfView) {
    Ray centre = cam->viewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(glm::length(centre.direction - Vec3(0, 0, -1)), 0.0f, 1e-4f);
    // The camera stands at z = 10 and its near plane is 0.5 in front of it, so the middle ray
    // starts at z = 9.5 and not at the eye.
    EXPECT_NEAR(glm::length(centre.origin - Vec3(0.0f, 2.0f, 9.5f)), 0.0f, 1e-4f);

    // Viewport y grows downwards, like the pointer: the top edge looks up by half the field of view.
    Ray top = cam->viewportPointToRay({0.5f, 0.0f});
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, -top.direction.z)), 30.0f, 1e-2f);
    Ray right = cam->viewportPointToRay({1.0f, 0.5f});
    // The field of view of 60 degrees is vertical. The half width follows from the tangent, not
    // from the angle: tan 30 = 0.577, times 1280/720 gives 1.026, which is about 45.7 degrees.
    const float halfWidth = std::atan(std::tan(glm::radians(30.0f)) * 1280.0f / 720.0f);
    EXPECT_NEAR(std::atan2(right.direction.x, -right.direction.z), halfWidth, 1e-3f);

    // A turned camera turns its rays.
    cam->object().local().rotation = eulerDegrees(0.0f, 90.0f, 0.0f);
    // A quarter turn about Y carries the view direction from -Z to -X.
    EXPECT_NEAR(glm::length(cam->viewportPointToRay({0.5f, 0.5f}).direction - Vec3(-1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(CameraScene, ScreenPointsGoThroughTheCamerasOwnViewport) {
    cam->viewport = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the screen
    // The viewport covers x from 640 to 1280, so 960 is its middle, though it is three quarters
    // across the screen.
    Ray a = cam->screenPointToRay({960.0f, 360.0f});
    Ray b = cam->viewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(glm::length(a.direction - b.direction), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(a.direction - Vec3(0, 0, -1)), 0.0f, 1e-4f);
    // The aspect ratio is the viewport's, not the screen's.
    EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-4f);

    // A world point seen through a viewport point maps back to it.
    Vec2 p{0.2f, 0.7f};
    Ray r = cam->viewportPointToRay(p);
    Vec3 v = cam->worldToViewportPoint(r.at(25.0f));
    EXPECT_NEAR(v.x, p.x, 1e-3f);
    EXPECT_NEAR(v.y, p.y, 1e-3f);
    // z is the depth along the camera's forward axis, measured from its position. For a ray off
    // the centre that differs from the 25 units travelled along the ray, which also starts on the
    // near plane.
    EXPECT_NEAR(v.z, glm::dot(r.at(25.0f) - cam->object().worldPosition(), cam->object().forward()), 1e-3f);
}

TEST_F(CameraScene, CullingFollowsMaskLayerDistancesAndTheFrustum) {
    auto& inFront = boxAt({0.0f, 2.0f, -40.0f});
    auto& behind = boxAt({0.0f, 2.0f, 20.0f});
    auto& pastFar = boxAt({0.0f, 2.0f, -195.5f});  // nearest face 205 away
    // The centre is 199.8 away and the box reaches half a unit to each side, so the far plane at
    // 200 cuts through it. A box that is partly inside still counts as drawn.
    auto& straddlesFar = boxAt({0.0f, 2.0f, -189.8f});
    // These two stand 110 and 140 from the camera, both well inside the far plane, so the layer's
    // limit of 120 is what separates them.
    auto& nearOn13 = boxAt({0.0f, 2.0f, -100.0f}, 13);
    auto& farOn13 = boxAt({0.0f, 2.0f, -130.0f}, 13);
    // At a depth of 20 the view reaches about 20.5 to the side, far short of 80.
    auto& offToTheSide = boxAt({80.0f, 2.0f, -10.0f});
    world.frame();

    EXPECT_EQ(cam->cullDecision(inFront), CullReason::Drawn);
    EXPECT_EQ(cam->cullDecision(behind), CullReason::OutsideFrustum);
    EXPECT_EQ(cam->cullDecision(pastFar), CullReason::OutsideFrustum);
    EXPECT_EQ(cam->cullDecision(straddlesFar), CullReason::Drawn);
    EXPECT_EQ(cam->cullDecision(offToTheSide), CullReason::OutsideFrustum);

    // Per-layer distances: 120 on layer 13, the far plane (0) elsewhere.
    cam->layerCullDistances[13] = 120.0f;
    EXPECT_EQ(cam->cullDecision(nearOn13), CullReason::Drawn);
    EXPECT_EQ(cam->cullDecision(farOn13), CullReason::BeyondLayerDistance);
    // This box is on layer 0, whose distance is still 0. That means no limit of its own, not a
    // limit of nothing.
    EXPECT_EQ(cam->cullDecision(straddlesFar), CullReason::Drawn);

    // A far clipping distance of 10 (a paused battle) hides all of them.
    cam->farClip = 10.0f;
    EXPECT_EQ(cam->cullDecision(inFront), CullReason::OutsideFrustum);
    cam->farClip = 200.0f;

    // The mask has one bit for each layer: 0 shows none, -1 sets all bits, and ~(1 << 13) clears
    // layer 13 alone. With that last mask nearOn13 is hidden although it lies within its layer's
    // distance, and the reason changes to the mask.
    cam->cullingMask = 0;
    EXPECT_EQ(cam->cullDecision(inFront), CullReason::LayerMasked);
    cam->cullingMask = -1;
    EXPECT_EQ(cam->cullDecision(farOn13), CullReason::BeyondLayerDistance);
    cam->cullingMask = ~(1 << 13);
    EXPECT_EQ(cam->cullDecision(nearOn13), CullReason::LayerMasked);
    EXPECT_EQ(cam->cullDecision(inFront), CullReason::Drawn);
}

TEST_F(CameraScene, TheMainCameraIsTheOneTaggedSo) {
    EXPECT_EQ(Camera::main(world.scene()), cam);
    Object& ui = world.scene().createObject("UI Camera");
    ui.setTag("UICam");
    Camera& uiCam = ui.addComponent<Camera>();
    world.frame();
    // The hand-over: the old main camera is re-tagged, the interface camera takes the tag.
    cam->object().setTag("Stone");
    ui.setTag("MainCamera");
    // No frame runs between the change of tags and this query, so the answer has to come from the
    // tags as they stand now.
    EXPECT_EQ(Camera::main(world.scene()), &uiCam);
    ui.setActive(false);
    // A camera on an inactive object doesn't count, and there is no falling back to the other
    // camera, which is still active but tagged otherwise. Callers must be ready for null.
    EXPECT_EQ(Camera::main(world.scene()), nullptr);
}

TEST_F(CameraScene, RenderListOrdersCamerasAndGroupsBatches) {
    // Five boxes at x = -4, -2, 0, 2 and 4, all 30 in front of the camera.
    for (int i = 0; i < 5; ++i) boxAt({static_cast<float>(i) * 2.0f - 4.0f, 2.0f, -20.0f});
    MeshRenderer& special = boxAt({0.0f, 4.0f, -20.0f});
    special.material().setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));  // its own copy: a batch of its own
    MeshRenderer& off = boxAt({0.0f, 0.0f, -20.0f});
    off.setEnabled(false);

    Object& overlay = world.scene().createObject("Overlay");
    overlay.local().position = {0.0f, 2.0f, 10.0f};
    Camera& top = overlay.addComponent<Camera>();
    top.depth = 5.0f;
    top.cullingMask = 0;
    cam->depth = 1.0f;
    world.frame();

    RenderList list;
    list.build(world.scene(), {1280.0f, 720.0f});
    // The lower depth comes first, 1 before 5, whatever the order of creation. A camera whose mask
    // shows nothing keeps its entry and merely has no batches.
    ASSERT_EQ(list.cameraCount(), 2);
    EXPECT_EQ(list.cameras()[0].camera, cam);
    EXPECT_EQ(list.cameras()[1].camera, &top);
    EXPECT_TRUE(list.cameras()[1].batches.empty());

    const CameraFrame& f = list.cameras()[0];
    ASSERT_EQ(f.batches.size(), 2u);
    // Five shared boxes and the special one; the disabled renderer adds no instance.
    EXPECT_EQ(f.instances.size(), 6u);
    std::uint32_t shared = 0, own = 0;
    // Sums the counts by material, so the test doesn't depend on which of the two batches comes
    // first.
    for (const Batch& b : f.batches) (b.material == mat.get() ? shared : own) += b.count;
    EXPECT_EQ(shared, 5u);
    EXPECT_EQ(own, 1u);
    EXPECT_EQ(mat->color(), Color(1.0f));  // the shared material is untouched
}

TEST_F(CameraScene, FarObjectsDrawTheirCoarserMesh) {
    auto detailed = Mesh::cylinder(0.5f, 1.0f, 24);
    auto coarse = Mesh::cylinder(0.5f, 1.0f, 6);
    detailed->lod = coarse;
    detailed->lodDistance = 50.0f;
    // From here boxAt places cylinders. Both objects get the same detailed mesh, and its switch at
    // 50 gives the one at 90 the coarse mesh.
    box = detailed;
    boxAt({0.0f, 2.0f, -20.0f});  // 30 away
    boxAt({0.0f, 2.0f, -80.0f});  // 90 away
    world.frame();
    RenderList list;
    list.build(world.scene(), {1280.0f, 720.0f});
    ASSERT_EQ(list.cameraCount(), 1);
    const auto& batches = list.cameras()[0].batches;
    ASSERT_EQ(batches.size(), 2u);
    // The two batches may come in either order, so the meshes are compared as a set.
    std::set<const Mesh*> meshes{batches[0].mesh, batches[1].mesh};
    EXPECT_EQ(meshes, (std::set<const Mesh*>{detailed.get(), coarse.get()}));
}

// A normal-mapped material's copies beyond the quality level's normal-map distance batch
// apart from the near ones, and after them, so that the far ones go without the map; with
// the distance unbounded, or without a map, they stay one batch.
TEST_F(CameraScene, NormalMappedCopiesBeyondTheMapsReachBatchApart) {
    struct Case {
        float reach;
        bool bumped;
        std::size_t batches;
    };
    // A reach of 50 splits the four boxes into two and two. With an infinite reach none is beyond
    // it and with 0 all are, so both give one batch. Without a map the distance has nothing to
    // decide.
    const Case cases[] = {{50.0f, true, 2},
                          {std::numeric_limits<float>::infinity(), true, 1},
                          {0.0f, true, 1},
                          {50.0f, false, 1}};
    // Near and far alternate in creation order, so a split by order instead of distance would not
    // give two and two.
    for (const float z : {-20.0f, -80.0f, -25.0f, -85.0f}) boxAt({0.0f, 2.0f, z});  // 30, 90, 35, 95 away
    world.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "reach " << c.reach << (c.bumped ? ", bumped" : ", plain"));
        // The material and the scene are shared by the cases, so each pass sets both the map and
        // the reach again; a null texture takes the map away.
        mat->setTexture("_BumpMap",
                        c.bumped ? Texture::solid("Flat", Color(0.5f, 0.5f, 1.0f, 1.0f)) : nullptr);
        world.engine().quality().normalMapDistance = c.reach;
        RenderList list;
        list.build(world.scene(), {1280.0f, 720.0f});
        const auto& batches = list.cameras()[0].batches;
        ASSERT_EQ(batches.size(), c.batches);
        if (c.batches == 2) {
            EXPECT_EQ(batches[0].count, 2u);
            EXPECT_LT(batches[0].nearest, c.reach) << "the near copies come first";
            EXPECT_GE(batches[1].nearest, c.reach);
        }
    }
}

// A large terrain is drawn in pieces: together they hold each of its triangles once, the
// camera skips the pieces behind it, and they are drawn after what stands on them, near to
// far. A small one is drawn whole, and an edited one is cut again.
TEST_F(CameraScene, ALargeTerrainIsDrawnInPiecesNearToFar) {
    // Turns each triangle into nine floats, x, y and z of its three corners, and sorts the list,
    // so that two sets of meshes compare equal whatever order their triangles come in. A triangle
    // missing or drawn twice changes the list. The order of corners within a triangle still
    // counts, and positions must match exactly.
    auto triangles = [](const std::vector<const Mesh*>& meshes) {
        std::vector<std::array<float, 9>> all;
        for (const Mesh* m : meshes)
            for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                std::array<float, 9> t{};
                for (int k = 0; k < 3; ++k) {
                    const Vec3 p = m->vertices[m->indices[i + static_cast<std::size_t>(k)]].position;
                    t[static_cast<std::size_t>(k) * 3] = p.x, t[static_cast<std::size_t>(k) * 3 + 1] = p.y,
                                                    t[static_cast<std::size_t>(k) * 3 + 2] = p.z;
                }
                all.push_back(t);
            }
        std::sort(all.begin(), all.end());
        return all;
    };
    std::vector<float> heights(65 * 65);
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>(i % 7) * 0.1f;
    // 65 by 65 points enclose 64 by 64 cells of two triangles, which makes 8,192. The small one
    // has 8 by 8 cells, 128 triangles, and stays whole.
    auto terrain = Mesh::terrain(heights, 65, 65, Vec2(100.0f));  // 8,192 triangles, 100 m across
    auto small = Mesh::terrain(std::vector<float>(9 * 9, 0.0f), 9, 9, Vec2(10.0f));
    world.scene().createObject("Ground").addComponent<MeshRenderer>(terrain, mat);
    Object& patch = world.scene().createObject("Patch");
    patch.local().position = {0.0f, 0.0f, -30.0f};
    patch.addComponent<MeshRenderer>(small, mat);
    boxAt({0.0f, 2.0f, -20.0f});
    world.frame();

    RenderList list;
    list.build(world.scene(), {1280.0f, 720.0f});
    const auto& pieces = list.terrainPieces(*terrain);
    ASSERT_GT(pieces.size(), 1u);
    std::vector<const Mesh*> pieceMeshes;
    for (const auto& p : pieces) pieceMeshes.push_back(p.get());
    EXPECT_EQ(triangles(pieceMeshes), triangles({terrain.get()}));
    EXPECT_TRUE(list.terrainPieces(*small).empty());

    const CameraFrame& f = list.cameras()[0];
    // At least the box, the patch and one piece of ground.
    ASSERT_GE(f.batches.size(), 3u);
    EXPECT_EQ(f.batches.front().mesh, box.get()) << "the ground is drawn before what stands on it";
    std::size_t groundDraws = 0;
    bool patchDrawn = false;
    // Below any possible distance, so the first batch of ground passes the comparison.
    float last = -1.0f;
    const Vec3 eye(0.0f, 2.0f, 10.0f);
    for (std::size_t i = 1; i < f.batches.size(); ++i) {
        const Batch& b = f.batches[i];
        patchDrawn |= b.mesh == small.get();
        const bool piece = std::find(pieceMeshes.begin(), pieceMeshes.end(), b.mesh) != pieceMeshes.end();
        // The uncut terrain mesh fails here too, so it can't be drawn whole beside its pieces.
        ASSERT_TRUE(piece || b.mesh == small.get()) << "batch " << i << " is neither piece nor patch";
        groundDraws += piece;
        // The mesh's bounds are moved into the world by the batch's first instance matrix, and the
        // distance is taken from the eye to their centre. Pieces and patch are held to one common
        // order, so the patch has to fall between the pieces where its distance puts it.
        const Vec3 centre = b.mesh->bounds().transformed(f.instances[b.first]).center();
        EXPECT_GE(glm::length(centre - eye), last) << "batch " << i << " is nearer than the one before it";
        last = glm::length(centre - eye);
    }
    EXPECT_TRUE(patchDrawn);
    EXPECT_GT(groundDraws, 0u);
    EXPECT_LT(groundDraws, pieces.size()) << "the pieces behind the camera were drawn";

    for (Vertex& v : terrain->vertices) v.position.y += 5.0f;
    // The vertices were changed in place and the same list is built again, with pieces from the
    // first build. The mark tells it that the mesh is no longer the one it cut.
    terrain->markChanged();
    list.build(world.scene(), {1280.0f, 720.0f});
    // The pointers name pieces of the earlier cut, which may be gone after the rebuild, so they
    // are dropped and fetched again.
    pieceMeshes.clear();
    for (const auto& p : list.terrainPieces(*terrain)) pieceMeshes.push_back(p.get());
    EXPECT_EQ(triangles(pieceMeshes), triangles({terrain.get()})) << "the edited terrain kept its old pieces";
}

TEST_F(CameraScene, BlobShadowsLieOnTheGroundUnderTheirCasters) {
    Object& ground = world.scene().createObject("Ground");
    ground.local().position = {0.0f, -1.0f, 0.0f};
    // The height rises by 0.1 for each unit of x. With the ground lowered to -1, the surface under
    // the caster at x = 5 lies at -0.5.
    ground.addComponent<MeshRenderer>(
        Mesh::terrain([](float x, float) { return x * 0.1f; }, {100.0f, 100.0f}, 20), mat);
    MeshRenderer& caster = boxAt({5.0f, 3.0f, -10.0f});
    caster.castShadows = true;
    MeshRenderer& flying = boxAt({-5.0f, 60.0f, -10.0f});  // far too high to leave a mark
    flying.castShadows = true;
    boxAt({0.0f, 3.0f, -12.0f});  // casts none
    world.frame();

    RenderList list;
    list.build(world.scene(), {1280.0f, 720.0f});
    ASSERT_EQ(list.cameraCount(), 1);
    const auto& shadows = list.cameras()[0].shadows;
    ASSERT_EQ(shadows.size(), 1u);
    // The last column of the matrix is its translation, here the place where the shadow lies.
    const Vec3 at(shadows[0].model[3]);
    EXPECT_NEAR(at.x, 5.0f, 0.01f);
    EXPECT_NEAR(at.z, -10.0f, 0.01f);
    EXPECT_NEAR(at.y, -1.0f + 0.5f, 0.06f);  // the slope's height there, lifted a hair
    EXPECT_GT(shadows[0].alpha, 0.0f);
}

// What the GPU receives: a shadow's matrix then its alpha; each drawn particle system its
// own run of world-space centres, sizes and colours, whatever space it simulates in.
TEST_F(CameraScene, ShadowsAndParticlesArePackedAsTheGpuReadsThem) {
    Object& ground = world.scene().createObject("Ground");
    ground.addComponent<MeshRenderer>(Mesh::terrain([](float, float) { return 0.0f; }, {100.0f, 100.0f}, 20),
                                      mat);
    boxAt({2.0f, 1.0f, -6.0f}).castShadows = true;
    boxAt({-2.0f, 1.0f, -8.0f}).castShadows = true;
    // Adds a system whose particles can be counted and located exactly: no steady rate, one burst
    // at time zero, no speed, and a lifetime far longer than the single frame run here. The return
    // type is spelled out because a deduced one would return a copy, and the address is compared
    // later.
    auto system = [&](const char* name, Vec3 at, bool inWorld, int count, Color color) -> ParticleSystem& {
        Object& o = world.scene().createObject(name);
        o.local().position = at;
        auto& ps = o.addComponent<ParticleSystem>();
        ps.rateOverTime = 0.0f;
        ps.startSpeed = 0.0f;
        ps.startLifetime = 10.0f;
        ps.startSize = 0.7f;
        ps.startColor = color;
        ps.simulateInWorldSpace = inWorld;
        ps.bursts = {{0.0f, count}};
        return ps;
    };
    ParticleSystem& smoke = system("Smoke", {-3.0f, 1.0f, 0.0f}, true, 3, Color(0.2f, 0.3f, 0.4f, 0.5f));
    // It stands between the two others in creation order, so an empty run would show up as a third
    // entry.
    system("Hidden", {0.0f, 1.0f, 0.0f}, true, 0, Color(1.0f));  // no particles: no run
    ParticleSystem& sparks = system("Sparks", {4.0f, 2.0f, -1.0f}, false, 2, Color(1.0f, 0.5f, 0.0f, 1.0f));
    world.frame();
    ASSERT_EQ(smoke.particleCount(), 3);
    ASSERT_EQ(sparks.particleCount(), 2);

    RenderList list;
    list.build(world.scene(), {1280.0f, 720.0f});
    const CameraFrame& f = list.cameras()[0];
    ASSERT_EQ(f.shadows.size(), 2u);
    ASSERT_EQ(f.shadowData.size(), 2 * shadowFloats);
    for (std::size_t i = 0; i < f.shadows.size(); ++i) {
        // Sixteen floats of matrix, column by column, and then the alpha at index 16. Changing
        // this layout means changing whatever reads the buffer as well.
        const float* d = &f.shadowData[i * shadowFloats];
        EXPECT_EQ(Mat4(Vec4(d[0], d[1], d[2], d[3]), Vec4(d[4], d[5], d[6], d[7]),
                       Vec4(d[8], d[9], d[10], d[11]), Vec4(d[12], d[13], d[14], d[15])),
                  f.shadows[i].model);
        EXPECT_EQ(d[16], f.shadows[i].alpha);
    }

    ASSERT_EQ(f.particles.size(), 2u);
    ASSERT_EQ(f.particleData.size(), 5 * particleFloats);
    EXPECT_EQ(f.particles[0].system, &smoke);
    EXPECT_EQ(f.particles[1].system, &sparks);
    EXPECT_EQ(f.particles[0].first, 0u);
    EXPECT_EQ(f.particles[0].count, 3u);
    // The start of a run is counted in particles, not floats: smoke takes 0 to 2, so sparks begin
    // at 3. Multiply by particleFloats to reach the data.
    EXPECT_EQ(f.particles[1].first, 3u);
    EXPECT_EQ(f.particles[1].count, 2u);
    auto particle = [&](std::uint32_t index) { return &f.particleData[index * particleFloats]; };
    const float* first = particle(0);
    EXPECT_NEAR(first[0], -3.0f, 1e-4f);
    EXPECT_NEAR(first[1], 1.0f, 1e-4f);
    // The size follows the centre at index 3 and the colour starts at 4, so index 6 is blue and 7
    // is alpha.
    EXPECT_FLOAT_EQ(first[3], 0.7f);
    EXPECT_FLOAT_EQ(first[6], 0.4f);
    EXPECT_FLOAT_EQ(first[7], 0.5f);
    // Local-space particles sit at the emitter's origin locally, at its place in the world.
    const float* spark = particle(4);
    EXPECT_NEAR(spark[0], 4.0f, 1e-4f);
    EXPECT_NEAR(spark[1], 2.0f, 1e-4f);
    EXPECT_NEAR(spark[2], -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(spark[5], 0.5f);
}

}  // namespace

namespace {

// What a lower quality level leaves out: the distance beyond its draw distance, the blob
// shadows, and a share of each effect's particles.
TEST_F(CameraScene, RenderQualityCapsDistanceDropsShadowsAndThinsParticles) {
    MeshRenderer& near = boxAt({0.0f, 2.0f, -40.0f});
    near.castShadows = true;
    boxAt({0.0f, 2.0f, -150.0f});
    Object& ground = world.scene().createObject("Ground");
    ground.addComponent<MeshRenderer>(Mesh::terrain([](float, float) { return 0.0f; }, {400.0f, 400.0f}, 8),
                                      mat);
    Object& fx = world.scene().createObject("Effect");
    auto& ps = fx.addComponent<ParticleSystem>();
    // With no rate and no start of its own, the system holds just what the emit calls below put
    // in.
    ps.rateOverTime = 0.0f;
    ps.playOnStart = false;
    world.frame();

    RenderList list;
    list.build(world.scene(), {1280.0f, 720.0f});
    const int drawnAtFull = list.stats().drawn;
    EXPECT_EQ(list.cameras()[0].shadows.size(), 1u);

    RenderQuality& q = world.engine().quality();
    // The boxes are 50 and 160 from the camera. A limit of 100 drops the second, while the ground
    // reaches into view and stays, so one draw fewer is expected.
    q.drawDistance = 100.0f;
    q.shadows = false;
    list.build(world.scene(), {1280.0f, 720.0f});
    EXPECT_FLOAT_EQ(list.cameras()[0].view.farClip, 100.0f);
    EXPECT_FLOAT_EQ(cam->farClip, 200.0f);  // the camera's own setting is left alone
    EXPECT_EQ(list.stats().drawn, drawnAtFull - 1);
    EXPECT_TRUE(list.cameras()[0].shadows.empty());

    // Ten bursts of three at 35 %: the carried remainder gives 10 or 11, never 0.
    q.particleFraction = 0.35f;
    // Each burst is owed 3 * 0.35 = 1.05 particles, so ten are owed 10.5: ten come out and the
    // half is still carried. No frame runs in between, so none can expire.
    for (int i = 0; i < 10; ++i) ps.emit(3);
    EXPECT_EQ(ps.particleCount(), 10);
}

}  // namespace

// Navigation builds for arenas of growing size, headless: a rolling height-field ground
// with a house every 20 m and crates between them, the mix a battle level has. Prints the
// build time and polygon count of each arena, tiled and as one monolithic mesh (the
// monolithic build is skipped above 300 m unless asked for with --all: it takes seconds).
// The target is a 600 m arena within a loading screen: well under a second here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/height_field_ground.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

void buildArena(Scene& scene, float size) {
    // Samples 2 m apart, like the battle's terrain.
    const int grid = static_cast<int>(size / 2.0f) + 1;
    engine::testing::heightFieldGround(
        scene, grid, size, [](float x, float z) { return 0.8f * std::sin(x * 0.05f) * std::cos(z * 0.04f); });
    const float half = size * 0.5f;
    int n = 0;
    for (float z = -half + 10.0f; z < half - 10.0f; z += 20.0f)
        for (float x = -half + 10.0f; x < half - 10.0f; x += 20.0f, ++n) {
            Object& house = scene.createObject("House");
            house.local().position = Vec3(x, 1.5f, z);
            house.local().rotation = eulerDegrees(0.0f, static_cast<float>(n % 7) * 13.0f, 0.0f);
            house.addComponent<physics::BoxCollider>(Vec3(6.0f, 4.0f, 5.0f));
            Object& crate = scene.createObject("Crate");
            crate.local().position = Vec3(x + 9.0f, 0.9f, z + 4.0f);
            crate.addComponent<physics::BoxCollider>(Vec3(1.4f, 1.4f, 1.4f));
        }
}

struct Result {
    bool ok = false;
    int polygons = 0;
    double ms = 0.0;
};

Result buildOnce(float size, bool tiled) {
    engine::testing::World world;
    Scene& scene = world.scene();
    buildArena(scene, size);
    navigation::NavSettings settings;
    const float half = size * 0.5f - 1.0f;
    settings.boundsMin = Vec3(-half, 0.0f, -half);
    settings.boundsMax = Vec3(half, 0.0f, half);
    if (!tiled) settings.tileSize = 0.0f;
    auto report = navigation::NavMesh::of(scene).build(settings);
    return {report.ok, report.polygons, report.milliseconds};
}

}  // namespace

int main(int argc, char** argv) {
    bool all = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--all") == 0) all = true;
    std::printf("nav_bench: build time and polygons per arena (best of 3)\n");
    for (float size : {120.0f, 300.0f, 600.0f})
        for (bool tiled : {true, false}) {
            if (!tiled && size > 300.0f && !all) continue;
            Result best;
            const int runs = size > 300.0f && !tiled ? 1 : 3;
            for (int r = 0; r < runs; ++r) {
                Result res = buildOnce(size, tiled);
                if (r == 0 || res.ms < best.ms) best = res;
            }
            // One figure a line, "name: value unit", so that scripts/bench can compare revisions.
            const char* kind = tiled ? "tiled" : "monolithic";
            if (!best.ok) std::printf("  %.0f m %s: the build FAILED\n", size, kind);
            std::printf("  %.0f m %s build: %.1f ms\n", size, kind, best.ms);
            std::printf("  %.0f m %s polygons: %d\n", size, kind, best.polygons);
            std::printf("  %.0f m %s build per m2: %.2f us\n", size, kind, best.ms * 1000.0 / (size * size));
        }
    return 0;
}

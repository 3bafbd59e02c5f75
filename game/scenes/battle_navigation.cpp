#include "game/scenes/battle_navigation.h"

#include <cstdio>

#include "engine/base/log.h"
#include "game/data/layers.h"
#include "game/data/level_data.h"

namespace ridgeline {

namespace {
constexpr float wholeArenaSize = 120.0f;  // metres
}  // namespace

engine::navigation::NavBuildReport buildBattleNavigation(engine::Scene& scene) {
    engine::navigation::NavSettings s;
    s.layers = layers::walkable;
    // Soldiers are 0.35 m wide capsules; the extra margin keeps paths off the walls.
    s.agentRadius = 0.45f;
    const float h = level_data::arenaHalfSize;
    s.boundsMin = engine::Vec3(-h, 0.0f, -h);
    s.boundsMax = engine::Vec3(h, 0.0f, h);
    // The levels' fights were tuned on a mesh of one piece, and tiles cut the polygons
    // differently (the soldiers take other, equally short, routes). An arena this small
    // builds in one in a few tens of milliseconds, so it stays whole; larger ones are tiled.
    if (2.0f * h <= wholeArenaSize) s.tileSize = 0.0f;
    auto report = engine::navigation::NavMesh::of(scene).build(s);
    char line[160];
    std::snprintf(line, sizeof line, "navigation: %d polygons from %d triangles in %.0f ms", report.polygons,
                  report.triangles, report.milliseconds);
    engine::log().info(line);
    return report;
}

}  // namespace ridgeline

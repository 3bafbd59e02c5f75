// A firefight, headless: 30 soldiers (and then 100, 200 and 300, to show how it scales) with their AI, paths
// on the navigation mesh, limbs, rifles and physics against the player (driven by autoplay), stepped frame by
// frame for 60 simulated seconds. Prints the milliseconds each frame took. The target is at most 2 ms per
// frame on average, 6% of the 33.3 ms frame of a phone at 30 frames per second, measured on a Release build
// (a Debug build runs the kit about ten times slower).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/testing/height_field_ground.h"
#include "engine/testing/world.h"
#include "kits/shooter/autoplay.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/weapon_manager.h"

using namespace engine;

namespace {

void buildFirefight(Scene& scene, int soldiers) {
    engine::testing::heightFieldGround(
        scene, 65, 200.0f, [](float x, float z) { return 0.6f * std::sin(x * 0.05f) * std::cos(z * 0.04f); },
        "Terrain")
        .object()
        .setLayer(shooter::layers::ground);
    for (int i = 0; i < 12; ++i) {
        Object& crate = scene.createObject("Crate");
        crate.setTag("Cover");
        crate.setLayer(shooter::layers::ground);
        float a = static_cast<float>(i) * 0.52f;
        crate.local().position = Vec3(std::cos(a) * 14.0f, 0.6f, std::sin(a) * 14.0f);
        crate.addComponent<physics::BoxCollider>(Vec3(1.6f, 1.2f, 1.6f));
    }

    // Rings of soldiers round the player, each on a short patrol.
    const int rings = soldiers > 30 ? 5 : 3;
    for (int i = 0; i < soldiers; ++i) {
        float a = static_cast<float>(i) * 6.2832f / static_cast<float>(soldiers);
        float radius = 18.0f + static_cast<float>(i % rings) * 9.0f;
        Vec3 at(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
        shooter::SoldierSetup s;
        s.name = "Soldier" + std::to_string(i);
        s.position = at;
        s.yaw = glm::degrees(std::atan2(at.x, at.z));
        s.waypoints = {at, at + Vec3(std::sin(a), 0.0f, -std::cos(a)) * 6.0f};
        // Tough enough to last the whole minute, so the load never thins out.
        s.hitPoints = 1e7f;
        auto& r = shooter::buildSoldier(scene, s);
        r.object().getComponent<shooter::EnemyAttack>()->damage = 0.0f;
    }

    shooter::PlayerSetup p;
    p.position = Vec3(0.0f, 1.0f, 0.0f);
    p.hud = false;
    auto parts = shooter::buildPlayer(scene, p);
    for (int i = 0; i < parts.weapons->slotCount(); ++i) parts.weapons->slot(i)->reserveAmmo = 1000000;

    navigation::NavSettings nav;
    nav.layers = shooter::layers::walkable;
    navigation::NavMesh::of(scene).build(nav);
}

double run(int soldiers, double seconds = 60.0) {
    engine::testing::World world;
    world.loadScene([soldiers](Scene& s) { buildFirefight(s, soldiers); });
    world.frame();
    shooter::setAutoplay(world.scene(), true);

    const int frames = static_cast<int>(std::lround(seconds / world.frameTime()));
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        world.frame();
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }

    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    auto at = [&](double q) {
        return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    int shots = 0;
    for (auto* a : world.scene().findAll<shooter::EnemyAttack>()) shots += a->shotsFired();
    auto* weapons = world.scene().findFirst<shooter::WeaponManager>();
    int playerShots = 0;
    for (int i = 0; weapons && i < weapons->slotCount(); ++i) playerShots += weapons->slot(i)->shotsFired();

    // One figure a line, "<soldiers> soldiers <figure>: value unit", so that scripts/bench can
    // compare revisions.
    std::printf("shooter_bench: %d soldiers + player, %d frames of %.4f s (%.0f s simulated)\n", soldiers,
                frames, world.frameTime(), seconds);
    std::printf("  %d soldiers navigation build: %.0f ms\n", soldiers,
                navigation::NavMesh::of(world.scene()).lastBuild().milliseconds);
    std::printf("  %d soldiers frame mean: %.3f ms\n", soldiers, mean);
    std::printf("  %d soldiers frame median: %.3f ms\n", soldiers, at(0.5));
    std::printf("  %d soldiers frame p95: %.3f ms\n", soldiers, at(0.95));
    std::printf("  %d soldiers frame p99: %.3f ms\n", soldiers, at(0.99));
    std::printf("  %d soldiers frame max: %.3f ms\n", soldiers, sorted.back());
    std::printf("  %d soldiers soldier shots: %d\n", soldiers, shots);
    std::printf("  %d soldiers player shots: %d\n", soldiers, playerShots);
    std::printf("  %d soldiers objects: %zu\n", soldiers, world.scene().objects().size());
    if (soldiers <= 30) std::printf("  target, mean <= 2.000 ms: %s\n", mean <= 2.0 ? "met" : "NOT met");
    return mean;
}

}  // namespace

int main(int argc, char** argv) {
    log().setEcho(false);  // missing sound clips would otherwise print every shot
    // "shooter_bench 300 [seconds]" runs one size alone, for a profiler; the target is only
    // judged on 30 soldiers over the whole minute.
    if (argc > 1) {
        const int soldiers = std::atoi(argv[1]);
        const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
        if (soldiers <= 0 || !(seconds > 0.0)) {
            std::fprintf(stderr, "usage: shooter_bench [soldiers [seconds]]\n");
            return 2;
        }
        const double mean = run(soldiers, seconds);
        return soldiers > 30 || seconds < 60.0 || mean <= 2.0 ? 0 : 1;
    }
    const double mean = run(30);
    run(100);
    run(200);
    run(300);
    return mean <= 2.0 ? 0 : 1;
}

// A firefight, headless: 30 soldiers (and then 100, 200 and 300, to show how it scales, on the old
// rings and spread at the same density) with their AI, paths on the navigation mesh, limbs, rifles and
// physics against the player (driven by autoplay), stepped frame by frame for 60 simulated seconds.
// Prints the milliseconds each frame took, and how 300 soldiers compare with 200. The target is at most 2 ms
// per frame on average, 6% of the 33.3 ms frame of a phone at 30 frames per second, measured on a Release
// build (a Debug build runs the kit about ten times slower).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/testing/height_field_ground.h"
#include "engine/testing/world.h"
#include "kits/shooter/autoplay.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/weapon_manager.h"

using namespace engine;

namespace {

// Rings: every size on the same five rings, as the bench always stood (so that its figures
// compare with older revisions), though at 300 each soldier then has three times the
// neighbours he has at 100. Spread: above 100 the rings widen with the square root of the
// squad, so every soldier has the same ground round him at every size, and growth beyond
// the count is the kit's, not the crowd's.
enum class Layout { rings, spread };

void buildFirefight(Scene& scene, int soldiers, Layout layout) {
    const float widen =
        layout == Layout::spread && soldiers > 100 ? std::sqrt(static_cast<float>(soldiers) / 100.0f) : 1.0f;
    // The ground widens with the rings, at the same cell size, so the outer patrols keep
    // the same margin to its edge.
    engine::testing::heightFieldGround(
        scene, static_cast<int>(std::lround(64.0f * widen)) + 1, 200.0f * widen,
        [](float x, float z) { return 0.6f * std::sin(x * 0.05f) * std::cos(z * 0.04f); }, "Terrain")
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
        float radius = (18.0f + static_cast<float>(i % rings) * 9.0f) * widen;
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

struct Figures {
    double mean = 0.0;
    double median = 0.0;
    double walking = 0.0;  // soldiers on the move, per frame
};

Figures run(int soldiers, Layout layout, double seconds = 60.0) {
    engine::testing::World world;
    world.loadScene([soldiers, layout](Scene& s) { buildFirefight(s, soldiers, layout); });
    world.frame();
    shooter::setAutoplay(world.scene(), true);

    const int frames = static_cast<int>(std::lround(seconds / world.frameTime()));
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    // Soldiers on the move cost several capsule sweeps a frame, those standing none, so the
    // count of walking soldiers says how much of a size's cost is the layout's and how much
    // the kit's. Counted outside the timed part of each frame.
    std::vector<ObjectRef> bodies;
    for (auto* ai : world.scene().findAll<shooter::EnemyAI>()) bodies.emplace_back(&ai->object());
    std::vector<Vec3> was(bodies.size(), Vec3(0.0f));
    auto feet = [&](std::size_t k) {
        Object* o = bodies[k].get();
        return o ? o->worldPosition() : Vec3(0.0f);
    };
    for (std::size_t k = 0; k < bodies.size(); ++k) was[k] = feet(k);
    long long walking = 0;
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        world.frame();
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            const Vec3 now = feet(k);
            if (now.x != was[k].x || now.z != was[k].z) ++walking;
            was[k] = now;
        }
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
    // Spread figures are named apart, so a comparison never sets one layout against the other.
    const std::string size = std::to_string(soldiers) + (layout == Layout::spread ? " spread" : "");
    const char* n = size.c_str();
    std::printf("shooter_bench: %d soldiers + player%s, %d frames of %.4f s (%.0f s simulated)\n", soldiers,
                layout == Layout::spread ? ", spread" : "", frames, world.frameTime(), seconds);
    std::printf("  %s soldiers navigation build: %.0f ms\n", n,
                navigation::NavMesh::of(world.scene()).lastBuild().milliseconds);
    std::printf("  %s soldiers frame mean: %.3f ms\n", n, mean);
    std::printf("  %s soldiers frame median: %.3f ms\n", n, at(0.5));
    std::printf("  %s soldiers frame p95: %.3f ms\n", n, at(0.95));
    std::printf("  %s soldiers frame p99: %.3f ms\n", n, at(0.99));
    std::printf("  %s soldiers frame max: %.3f ms\n", n, sorted.back());
    std::printf("  %s soldiers walking per frame: %.1f\n", n, static_cast<double>(walking) / frames);
    std::printf("  %s soldiers soldier shots: %d\n", n, shots);
    std::printf("  %s soldiers player shots: %d\n", n, playerShots);
    std::printf("  %s soldiers objects: %zu\n", n, world.scene().objects().size());
    if (soldiers <= 30) std::printf("  target, mean <= 2.000 ms: %s\n", mean <= 2.0 ? "met" : "NOT met");
    return {mean, at(0.5), static_cast<double>(walking) / frames};
}

}  // namespace

int main(int argc, char** argv) {
    log().setEcho(false);  // missing sound clips would otherwise print every shot
    // "shooter_bench 300 [seconds] [spread]" runs one size alone, for a profiler; the target
    // is only judged on 30 soldiers over the whole minute.
    if (argc > 1) {
        const int soldiers = std::atoi(argv[1]);
        const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
        const bool spread = argc > 3 && std::string(argv[3]) == "spread";
        if (soldiers <= 0 || !(seconds > 0.0) || (argc > 3 && !spread) || argc > 4) {
            std::fprintf(stderr, "usage: shooter_bench [soldiers [seconds [spread]]]\n");
            return 2;
        }
        const double mean = run(soldiers, spread ? Layout::spread : Layout::rings, seconds).mean;
        return soldiers > 30 || seconds < 60.0 || mean <= 2.0 ? 0 : 1;
    }
    const double mean = run(30, Layout::rings).mean;
    run(100, Layout::rings);
    const Figures packed200 = run(200, Layout::rings);
    const Figures packed300 = run(300, Layout::rings);
    const Figures spread200 = run(200, Layout::spread);
    const Figures spread300 = run(300, Layout::spread);
    std::printf("shooter_bench: 300 soldiers against 200 (linear is 1.5)\n");
    std::printf("  300 over 200 soldiers frame mean: %.3f x\n", packed300.mean / packed200.mean);
    std::printf("  300 over 200 soldiers frame median: %.3f x\n", packed300.median / packed200.median);
    std::printf("  300 over 200 soldiers spread frame mean: %.3f x\n", spread300.mean / spread200.mean);
    std::printf("  300 over 200 soldiers spread frame median: %.3f x\n", spread300.median / spread200.median);
    std::printf("  300 over 200 soldiers walking: %.3f x\n", packed300.walking / packed200.walking);
    std::printf("  300 over 200 soldiers spread walking: %.3f x\n", spread300.walking / spread200.walking);
    return mean <= 2.0 ? 0 : 1;
}

// The gore model's worst moments, headless: 20 jointed ragdolls falling onto rolling ground
// and settling together, and 20 characters blown apart in one frame (their pieces, blood
// and ragdolls flying for the seconds after). Prints the milliseconds each frame took for
// physics and game logic. The target is at most 2 ms for every frame (judged on the p95
// and on the frame of the blasts) on a Release build.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/resources.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/height_field_ground.h"
#include "engine/testing/world.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/gore_character.h"

using namespace engine;
using namespace gore;

namespace {

// Each case builds its own World on the same ground and passes it to run, which times one frame
// after another and returns the samples as Figures; print and printTimeline turn those into text.
// A callback given to run acts between frames, to watch the bodies settle or to set off the
// blasts. The cases share no world, so either can run alone. The printed headings spell out the
// 20, so they have to change along with this constant.
constexpr int count = 20;

void rollingGround(Scene& scene) {
    // The product of sine and cosine stays within -1 and 1, so the height function stays within
    // 0.3 of zero, below the 0.4 at which spot places things.
    engine::testing::heightFieldGround(
        scene, 41, 40.0f, [](float x, float z) { return 0.3f * std::sin(x * 1.1f) * std::cos(z * 0.9f); });
}

// Fills rows of five, 4 apart: i = 7 is column 2 of row 1, so x = -8 + 8 = 0 and z = -6 + 4 = -2.
// Twenty indices make four rows.
Vec3 spot(int i) {
    return Vec3(-8.0f + 4.0f * static_cast<float>(i % 5), 0.4f, -6.0f + 4.0f * static_cast<float>(i / 5));
}

// CPU time of this thread, in milliseconds: on a busy machine the wall clock also counts the
// time other programs held the core, so both are printed.
double threadMs() {
    // Zeroed first, so a failed clock call yields 0 rather than garbage.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Both vectors are in frame order, with one entry per frame at the same index. The statistics need
// at least one sample: none of them checks for an empty vector before dividing or dereferencing.
struct Figures {
    std::vector<double> ms;
    std::vector<double> cpu;
    double mean() const {
        return std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    }
    double cpuMean() const {
        return std::accumulate(cpu.begin(), cpu.end(), 0.0) / static_cast<double>(cpu.size());
    }
    double quantile(double q) const {
        // Sorts a copy, because maxAt and printTimeline need ms to stay in frame order.
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        // The rank is cut down to a whole index, not interpolated: for 480 samples, 0.95 x 479 =
        // 455.05 picks index 455, and the median picks 239, the lower of the middle two.
        return s[static_cast<std::size_t>(q * static_cast<double>(s.size() - 1))];
    }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
    // Counts from 0 at the start of the run, and gives the first frame when several tie.
    long maxAt() const { return std::max_element(ms.begin(), ms.end()) - ms.begin(); }
};

Figures run(engine::testing::World& world, double seconds, const std::function<void(int)>& beforeFrame = {}) {
    Figures f;
    // Rounded, since a quotient a hair under a whole number would lose a frame if truncated; 8 s
    // at 1/60 s gives 480.
    const int frames = static_cast<int>(std::lround(seconds / world.frameTime()));
    for (int i = 0; i < frames; ++i) {
        // Called before either clock is read, so the callback's own time is not part of the
        // sample.
        if (beforeFrame) beforeFrame(i);
        auto t0 = std::chrono::steady_clock::now();
        // Read inside the wall clock's interval, and for this thread alone: work done on another
        // thread would show only in the wall time.
        double c0 = threadMs();
        world.frame();
        double c1 = threadMs();
        auto t1 = std::chrono::steady_clock::now();
        f.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        f.cpu.push_back(c1 - c0);
    }
    return f;
}

// Mean and worst frame of each half second: where in the fall or the blast the cost sits.
void printTimeline(const Figures& f, double frameTime) {
    // 30 frames at 1/60 s. A frame time above one second would round this to 0 and the loop below
    // would never advance.
    const std::size_t per = static_cast<std::size_t>(std::lround(0.5 / frameTime));
    std::printf("    by half second, mean/max ms:");
    for (std::size_t i = 0; i < f.ms.size(); i += per) {
        // The last slice may be shorter than the rest, so the mean divides by end - i and not by
        // per.
        const std::size_t end = std::min(f.ms.size(), i + per);
        const double sum =
            std::accumulate(f.ms.begin() + static_cast<long>(i), f.ms.begin() + static_cast<long>(end), 0.0);
        const double worst =
            *std::max_element(f.ms.begin() + static_cast<long>(i), f.ms.begin() + static_cast<long>(end));
        std::printf(" %.2f/%.2f", sum / static_cast<double>(end - i), worst);
    }
    std::printf("\n");
}

// One figure a line, "<case> <figure>: value unit", so that scripts/bench can compare revisions.
void print(const char* what, const Figures& f) {
    std::printf("  %s mean: %.3f ms\n", what, f.mean());
    std::printf("  %s median: %.3f ms\n", what, f.quantile(0.5));
    std::printf("  %s p95: %.3f ms\n", what, f.quantile(0.95));
    std::printf("  %s max: %.3f ms\n", what, f.max());
    std::printf("  %s cpu mean: %.3f ms\n", what, f.cpuMean());
    std::printf("  %s: %zu frames, the worst is frame %ld; %s\n", what, f.ms.size(), f.maxAt(),
                f.quantile(0.95) <= 2.0 ? "p95 within 2 ms" : "p95 over 2 ms");
}

}  // namespace

// `gore_bench fall` or `gore_bench blast` runs one case alone, for a profiler.
int main(int argc, char** argv) {
    log().setEcho(false);
    // A word other than the two case names matches neither block, so only the heading is printed.
    const std::string only = argc > 1 ? argv[1] : "";
    std::printf("gore_bench: headless, frames of 1/60 s\n");

    if (only.empty() || only == "fall") {
        engine::testing::World world;
        registerGoreTemplates(world.engine().resources());
        world.loadScene(rollingGround);
        // Gets the ground's first frame over with, untimed, before the ragdolls arrive.
        world.frame();
        std::vector<physics::RigidBody*> bodies;
        for (int i = 0; i < count; ++i) {
            Object* r = world.engine().resources().instantiate(
                world.scene(), gore::ragdollTemplate, spot(i),
                eulerDegrees(0.0f, 37.0f * static_cast<float>(i), 0.0f));
            // Relies on the call adding to bodies instead of clearing it. The shove below takes
            // every 13th entry, which is one per ragdoll only while each contributes 13 bodies.
            r->getComponentsInChildren(bodies);
            r->getComponent<physics::RigidBody>();
        }
        // A shove each, so that they fall over rather than stand.
        for (std::size_t i = 0; i < bodies.size(); i += 13)
            bodies[i]->addForce(Vec3(0.0f, 0.0f, -20.0f), physics::ForceMode::Impulse);
        // -1 means not settled yet; afterwards it keeps the first frame that qualified, even if a
        // body speeds up again.
        int settledAt = -1;
        Figures f = run(world, 8.0, [&](int frame) {
            if (settledAt >= 0) return;
            float fastest = 0.0f;
            for (auto* b : bodies) fastest = std::max(fastest, glm::length(b->velocity()));
            // The first half second is skipped, as slow bodies at the start of the fall would pass
            // for settled ones. The callback sees the state before its frame, so 90 means 90
            // frames done, or 1.5 s.
            if (frame > 30 && fastest < 0.1f) settledAt = frame;
        });
        std::printf("20 jointed ragdolls (%zu bodies, %zu joints) falling and settling for 8 s\n",
                    bodies.size(), physics::PhysicsWorld::of(world.scene()).activeJointCount());
        print("fall", f);
        printTimeline(f, world.frameTime());
        // Sleep is the physics engine's own state, counted apart from the 0.1 m/s test, which
        // ignores rotation.
        int asleep = 0;
        for (auto* b : bodies) asleep += b->isSleeping() ? 1 : 0;
        if (std::getenv("GORE_BENCH_AWAKE"))
            for (auto* b : bodies)
                if (!b->isSleeping())
                    std::printf("    awake: %s  %.2f m/s  %.2f rad/s\n", b->object().name().c_str(),
                                static_cast<double>(glm::length(b->velocity())),
                                static_cast<double>(glm::length(b->angularVelocity())));
        if (settledAt >= 0)
            std::printf("  fall all bodies below 0.1 m/s after: %.2f s\n",
                        static_cast<double>(settledAt) * world.frameTime());
        else
            std::printf("  fall: not every body below 0.1 m/s within 8 s\n");
        std::printf("  fall bodies asleep at the end: %d\n", asleep);
    }

    if (only.empty() || only == "blast") {
        engine::testing::World world;
        registerGoreTemplates(world.engine().resources());
        world.loadScene(rollingGround);
        std::vector<Object*> characters;
        for (int i = 0; i < count; ++i) {
            Vec3 at = spot(i);
            // The characters stand at height 0; the 0.4 from spot is the ragdolls' drop height.
            at.y = 0.0f;
            characters.push_back(&buildGoreCharacter(world.scene(), {.name = "Zombie" + std::to_string(i),
                                                                     .position = at,
                                                                     .yaw = 20.0f * static_cast<float>(i)}));
        }
        world.frame();
        // A baseline of the same characters before the blasts, to compare with the figures after
        // them.
        Figures standing = run(world, 2.0);
        std::printf("20 characters exploding in one frame\n");
        std::printf("  standing: animated, 13 hittable limbs each\n");
        print("standing", standing);
        Figures blast = run(world, 3.0, [&](int frame) {
            if (frame != 0) return;
            for (auto* c : characters)
                c->getComponent<CharacterSetup>()->ExplodeBody(c->worldPosition(), Vec3(0.3f, 0.0f, 0.4f));
        });
        // The piece count multiplies the first character's parts by 20, which holds while all are
        // built alike. This frame is judged by itself because p95 would hide it: of 180 samples it
        // picks index 170, leaving nine slower ones unseen.
        std::printf("  the frame of the blasts: 20 x ExplodeBody, %zu pieces copied in; %s\n",
                    static_cast<std::size_t>(count) *
                        characters.front()->getComponent<CharacterSetup>()->explosionParts.size(),
                    blast.ms.front() <= 2.0 ? "within 2 ms" : "over 2 ms");
        std::printf("  blast frame: %.3f ms\n", blast.ms.front());
        std::printf("  blast: the 3 s after the blasts, pieces flying\n");
        print("blast", blast);
        printTimeline(blast, world.frameTime());
        std::printf("  blast objects in the scene at the end: %zu\n", world.scene().objects().size());

        // Where the pieces end up 8 s after the blasts: on the ground and asleep, or lost under it.
        run(world, 5.0);
        // Collects the unconstrained, non-kinematic bodies of live, active objects, whether or not
        // they still move. The pointers are used before another frame runs.
        std::vector<physics::RigidBody*> flying;
        for (auto& o : world.scene().objects())
            if (!o->isDestroyed() && o->activeInHierarchy())
                if (auto* b = o->getComponent<physics::RigidBody>();
                    b && !b->isKinematic && b->constraints == 0)
                    flying.push_back(b);
        const auto* field = world.scene().findObject("Ground")->getComponent<physics::HeightFieldCollider>();
        // A body counts as beyond or below, not both, while awake is counted separately and
        // includes those past the edge.
        int below = 0, beyond = 0, awake = 0;
        for (auto* b : flying) {
            // The edge test comes first, so the ground's height is compared only within its
            // extent. The 0.05 is a tolerance: a centre of mass 0.03 under the surface is not
            // counted as below.
            const Vec3 p = b->worldCentreOfMass();
            // A piece thrown past the ground's edge falls for ever; that is not the ground's fault.
            if (std::fabs(p.x) > 0.5f * field->size.x || std::fabs(p.z) > 0.5f * field->size.y)
                ++beyond;
            else if (p.y < engine::testing::surfaceHeight(*field, p.x, p.z) - 0.05f)
                ++below;
            awake += b->isSleeping() ? 0 : 1;
            if (std::getenv("GORE_BENCH_AWAKE") && !b->isSleeping())
                std::printf(
                    "    awake: %s/%s  %.2f m/s  %.2f rad/s  %.2f m over the ground at x %.1f z %.1f\n",
                    b->object().parent() ? b->object().parent()->name().c_str() : "",
                    b->object().name().c_str(), static_cast<double>(glm::length(b->velocity())),
                    static_cast<double>(glm::length(b->angularVelocity())),
                    static_cast<double>(p.y - engine::testing::surfaceHeight(*field, p.x, p.z)),
                    static_cast<double>(p.x), static_cast<double>(p.z));
        }
        std::printf("  blast bodies 8 s after: %zu\n", flying.size());
        std::printf("  blast bodies under the ground 8 s after: %d\n", below);
        std::printf("  blast bodies thrown beyond the ground's edge: %d\n", beyond);
        std::printf("  blast bodies awake 8 s after: %d\n", awake);
    }
    return 0;
}

// The gore demos' pieces on the ground those demos really build (game/gore/demo_parts), not
// on the gore kit's test floor: a box floor hides how pieces meet a height field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/height_field_ground.h"
#include "game/gore/demo_parts.h"
#include "tests/kits/gore/gore_fixture.h"

using namespace engine;
using gore_test::GoreWorld;

namespace {

// The lowest point of a collider, in the world.
Vec3 lowestPoint(const physics::Collider& c) {
    const Mat4 m = c.object().worldMatrix();
    auto world = [&](const Vec3& local) { return Vec3(m * Vec4(local, 1.0f)); };
    Vec3 low(0.0f, std::numeric_limits<float>::max(), 0.0f);
    auto consider = [&](const Vec3& p) {
        if (p.y < low.y) low = p;
    };
    if (const auto* box = dynamic_cast<const physics::BoxCollider*>(&c)) {
        for (int i = 0; i < 8; ++i)
            consider(
                world(c.center + box->size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1)));
    } else if (const auto* capsule = dynamic_cast<const physics::CapsuleCollider*>(&c)) {
        Vec3 end(0.0f);
        end[static_cast<int>(capsule->direction)] = std::max(capsule->height * 0.5f - capsule->radius, 0.0f);
        for (const Vec3& e : {end, -end}) consider(world(c.center + e) - Vec3(0.0f, capsule->radius, 0.0f));
    } else if (const auto* sphere = dynamic_cast<const physics::SphereCollider*>(&c)) {
        consider(world(c.center) - Vec3(0.0f, sphere->radius, 0.0f));
    }
    return low;
}

// The body a collider moves with, when that body is simulated.
const physics::RigidBody* dynamicBodyOf(const physics::Collider& c) {
    for (const Object* o = &c.object(); o; o = o->parent())
        if (const auto* body = o->getComponent<physics::RigidBody>())
            return body->isKinematic || body->constraints != 0 ? nullptr : body;
    return nullptr;
}

struct Piece {
    std::string name;
    float above;   // the lowest point over the ground under it
    float middle;  // the body's centre of mass over the ground under it
    const physics::RigidBody* body;
};

// Every simulated, solid collider in the scene and how far it is above the ground.
std::vector<Piece> pieces(Scene& scene, const physics::HeightFieldCollider& field) {
    std::vector<Piece> out;
    std::vector<physics::Collider*> colliders;
    for (auto& o : scene.objects()) {
        if (o->isDestroyed() || o->destroyPending() || !o->activeInHierarchy()) continue;
        for (auto& comp : o->components()) {
            auto* c = dynamic_cast<physics::Collider*>(comp.get());
            if (!c || !c->isEnabled() || c->isTrigger) continue;
            const physics::RigidBody* body = dynamicBodyOf(*c);
            if (!body) continue;
            const Vec3 low = lowestPoint(*c), middle = body->worldCentreOfMass();
            out.push_back({o->name(), low.y - engine::testing::surfaceHeight(field, low.x, low.z),
                           middle.y - engine::testing::surfaceHeight(field, middle.x, middle.z), body});
        }
    }
    return out;
}

}  // namespace

// Each of the demos' grounds under each way a character comes apart: every piece falls onto
// the surface, never under it, and comes to rest there.
TEST(DemoGround, SeveredPiecesComeToRestOnTheSurface) {
    struct Ground {
        const char* scene;
        float size, bumps;
    };
    const Ground grounds[] = {
        {"Healing", 40.0f, 0.0f}, {"ShootingRange", 40.0f, 0.12f}, {"MineLevel", 60.0f, 0.0f}};
    struct Cut {
        const char* what;
        std::function<void(GoreWorld&)> apply;
    };
    auto until = [](const char* bone, bool gore::CharacterSetup::*off) {
        return [=](GoreWorld& w) {
            for (int i = 0; i < 10 && !(w.setup().*off); ++i) {
                w.hit(30, bone);
                w.world.frame();
            }
            ASSERT_TRUE(w.setup().*off);
        };
    };
    const Cut cuts[] = {
        {"upper body cut", until("Chest", &gore::CharacterSetup::upperBodyOff)},
        {"arm cut", until("RightUpperArm", &gore::CharacterSetup::rightUpperOff)},
        {"ExplodeBody",
         [](GoreWorld& w) { w.setup().ExplodeBody(w.character->worldPosition(), Vec3(0.3f, 0.0f, 0.4f)); }},
    };
    for (const Ground& g : grounds)
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(std::string(g.scene) + ", " + cut.what);
            GoreWorld w([&](Scene& s) {
                ridgeline::gore_demo::ground(s, g.size, g.bumps, Color(0.4f, 0.4f, 0.3f, 1.0f));
            });
            const auto* field = w.scene().findObject("Ground")->getComponent<physics::HeightFieldCollider>();
            ASSERT_NE(field, nullptr);
            cut.apply(w);
            // A piece landing fast may dig a corner in for a step; once the pieces have come
            // down (the last two seconds), none is under the surface, and none ever passed it.
            float deepest = std::numeric_limits<float>::max(), lowestMiddle = deepest;
            std::string deepestName, lostName;
            for (int frame = 0; frame < 8 * 60; ++frame) {
                w.world.frame();
                for (const Piece& p : pieces(w.scene(), *field)) {
                    if (p.middle < lowestMiddle) {
                        lowestMiddle = p.middle;
                        lostName = p.name;
                    }
                    if (frame >= 6 * 60 && p.above < deepest) {
                        deepest = p.above;
                        deepestName = p.name;
                    }
                }
            }
            EXPECT_GT(lowestMiddle, 0.0f) << lostName << " passed through the surface";
            EXPECT_GT(deepest, -0.03f) << deepestName << " lies under the surface";
            const std::vector<Piece> end = pieces(w.scene(), *field);
            EXPECT_FALSE(end.empty());
            for (const Piece& p : end) {
                EXPECT_GT(p.above, -0.03f) << p.name << " rests under the surface";
                EXPECT_LT(glm::length(p.body->velocity()), 0.1f) << p.name << " is still moving";
            }
        }
}

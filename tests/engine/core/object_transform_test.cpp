// World transforms are remembered between asks; every way of moving an object or one of
// its parents must still show in the next ask, exactly as a fresh product would give it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/testing/world.h"

using namespace engine;

namespace {

// The world matrix worked out from scratch, level by level, as it was before it was kept.
Mat4 freshWorld(const Object& o) {
    return o.parent() ? freshWorld(*o.parent()) * o.localMatrix() : o.localMatrix();
}

struct Chain {
    Object* root;
    Object* middle;
    Object* leaf;
    Object* other;  // a second root to move the chain under
};

struct Move {
    std::string name;
    std::function<void(Chain&)> apply;
};

}  // namespace

TEST(ObjectTransform, EveryKindOfMoveShowsInTheNextWorldMatrix) {
    const Move moves[] = {
        {"leaf position", [](Chain& c) { c.leaf->local().position.x += 1.5f; }},
        {"leaf rotation", [](Chain& c) { c.leaf->local().rotation = eulerDegrees(0.0f, 30.0f, 0.0f); }},
        {"leaf scale", [](Chain& c) { c.leaf->local().scale = Vec3(2.0f); }},
        {"root position", [](Chain& c) { c.root->local().position.z -= 4.0f; }},
        {"middle rotation", [](Chain& c) { c.middle->local().rotation = eulerDegrees(10.0f, 0.0f, 45.0f); }},
        {"root scale", [](Chain& c) { c.root->local().scale = Vec3(1.0f, 3.0f, 1.0f); }},
        {"whole transform replaced",
         [](Chain& c) {
             c.middle->local() = Transform{Vec3(9.0f), {}, Vec3(1.0f)};
         }},
        {"leaf set in world space", [](Chain& c) { c.leaf->setWorldPosition(Vec3(-3.0f, 2.0f, 8.0f)); }},
        {"middle turned in world space",
         [](Chain& c) { c.middle->setWorldRotation(eulerDegrees(0.0f, -60.0f, 0.0f)); }},
        {"middle moved under another root", [](Chain& c) { c.middle->setParent(c.other); }},
        {"middle moved, keeping its place", [](Chain& c) { c.middle->setParent(c.other, true); }},
        {"middle made a root", [](Chain& c) { c.middle->setParent(nullptr); }},
        {"root moved, then back",
         [](Chain& c) {
             c.root->local().position.y += 1.0f;
             (void)c.leaf->worldMatrix();
             c.root->local().position.y -= 1.0f;
         }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        engine::testing::World world;
        Scene& scene = world.scene();
        Chain c{&scene.createObject("Root"), nullptr, nullptr, &scene.createObject("Other")};
        c.middle = &scene.createObject("Middle", c.root);
        c.leaf = &scene.createObject("Leaf", c.middle);
        c.root->local().position = Vec3(1.0f, 2.0f, 3.0f);
        c.root->local().rotation = eulerDegrees(0.0f, 90.0f, 0.0f);
        c.middle->local().position = Vec3(0.0f, 1.0f, -2.0f);
        c.middle->local().scale = Vec3(0.5f);
        c.leaf->local().position = Vec3(0.3f, 0.0f, 0.7f);
        c.other->local().position = Vec3(-5.0f, 0.0f, 5.0f);
        c.other->local().rotation = eulerDegrees(0.0f, 0.0f, 20.0f);
        // Asked once first, so that what is asked afterwards could be stale.
        for (Object* o : {c.root, c.middle, c.leaf, c.other}) (void)o->worldMatrix();

        move.apply(c);
        for (Object* o : {c.root, c.middle, c.leaf}) {
            SCOPED_TRACE(o->name());
            const Mat4 fresh = freshWorld(*o);
            EXPECT_EQ(o->worldMatrix(), fresh);
            const Vec3 at = o->worldPosition();
            EXPECT_NEAR(glm::distance(at, Vec3(fresh[3])), 0.0f, 1e-5f);
        }
    }
}

#include "kits/gore/ragdoll_logic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/height_field_ground.h"
#include "tests/kits/gore/gore_fixture.h"

using namespace engine;
using namespace gore;
using gore_test::GoreWorld;

namespace {

// A copy of a template, made for the character the way the character makes it.
Object* copyFor(GoreWorld& w, const std::string& path) {
    Object* copy = w.world.engine().resources().instantiate(w.scene(), path, w.character->worldPosition(),
                                                            w.character->worldRotation());
    if (copy) copy->getComponent<RagdollLogic>()->parent = &w.setup();
    return copy;
}

bool shown(const ObjectRef& o) {
    return o && o->activeSelf();
}

}  // namespace

// What a copy shows of the character's earlier cuts: the parts it lost are hidden, blood
// shows at the cut nearest the body, and the upper-body piece never touches colliders.
TEST(RagdollLogic, CopiesMirrorTheCharactersCuts) {
    {
        SCOPED_TRACE("lost forearm and hand: both hidden, blood only at the elbow");
        GoreWorld w;
        w.setup().rightForArmOff = w.setup().rightHandOff = true;
        Object* copy = copyFor(w, gore::ragdollTemplate);
        w.world.frame();
        auto& r = *copy->getComponent<RagdollLogic>();
        EXPECT_FALSE(r.rightForArm.front()->activeSelf());
        EXPECT_FALSE(r.rightHand.front()->activeSelf());
        EXPECT_TRUE(shown(r.rightForArmBlood));
        EXPECT_FALSE(shown(r.rightHandBlood));
        EXPECT_FALSE(r.rightForArmColliders.front()->isEnabled());
        EXPECT_TRUE(r.rightUpperArm.front()->activeSelf());
        EXPECT_FALSE(r.legOff);
    }
    {
        SCOPED_TRACE("a lost leg and upper body on the ragdoll");
        GoreWorld w;
        w.setup().leftLegOff = w.setup().upperBodyOff = true;
        Object* copy = copyFor(w, gore::ragdollTemplate);
        w.world.frame();
        auto& r = *copy->getComponent<RagdollLogic>();
        EXPECT_TRUE(r.legOff);
        EXPECT_FALSE(r.leftLeg.front()->activeSelf());
        EXPECT_TRUE(shown(r.leftLegBlood));
        EXPECT_FALSE(r.upperBody.front()->activeSelf());
        EXPECT_TRUE(shown(r.upperBodyBlood));
        EXPECT_FALSE(r.upperBodyColliders.front()->isEnabled());
        EXPECT_TRUE(r.lowerBody.front()->activeSelf());
    }
    {
        SCOPED_TRACE("the severed upper body of a beheaded character");
        GoreWorld w;
        w.setup().headOff = w.setup().upperBodyOff = true;
        Object* copy = copyFor(w, "Gore/Zombie/UpperBodyModel");
        w.world.frame();
        auto& r = *copy->getComponent<RagdollLogic>();
        ASSERT_TRUE(r.isUpperBody);
        EXPECT_FALSE(r.head.front()->activeSelf());
        EXPECT_TRUE(shown(r.headBlood));
        EXPECT_TRUE(r.headColliders.front()->isEnabled());
        EXPECT_TRUE(GoreWorld::find(copy, "Chest")->activeSelf());  // its own upper body stays
    }
    {
        SCOPED_TRACE("a solo piece mirrors nothing but still goes after bodyStayTime");
        GoreWorld w;
        w.setup().headOff = true;
        w.setup().bodyStayTime = 2.0f;
        Object* copy = copyFor(w, "Gore/Zombie/HeadModel");
        ObjectRef ref = copy;
        w.world.frame();
        EXPECT_TRUE(GoreWorld::find(copy, "Head")->activeSelf());
        w.world.advance(1.9);
        EXPECT_TRUE(ref);
        w.world.advance(0.2);
        EXPECT_FALSE(ref);
    }
}

// A copy made during a frame starts only in the next one, after that frame was drawn; the
// character has it hide the lost parts at once, so no frame shows them.
TEST(RagdollLogic, ACopyHidesTheLostPartsInTheFrameItIsMade) {
    GoreWorld w;
    auto& recorder = w.character->addComponent<gore_test::Recorder>();
    w.setup().ExplodeBody(w.character->worldPosition(), Vec3(0.0f));
    for (int i = 0; i < 60 && !recorder.lastRagdoll; ++i) w.world.frame();
    ASSERT_TRUE(recorder.lastRagdoll);
    auto& r = *recorder.lastRagdoll->getComponent<RagdollLogic>();
    EXPECT_FALSE(r.head.front()->activeSelf());
    EXPECT_FALSE(r.rightForArm.front()->activeSelf());
    EXPECT_FALSE(r.upperBody.front()->activeSelf());
    EXPECT_TRUE(shown(r.headBlood));
    EXPECT_TRUE(r.lowerBody.front()->activeSelf()) << "a blast leaves the lower body";
    w.world.frame();  // the start step repeats the mirroring and changes nothing
    EXPECT_FALSE(r.head.front()->activeSelf());
    EXPECT_TRUE(r.lowerBody.front()->activeSelf());
}

TEST(RagdollLogic, ACopyStaysWhileTimeStandsStill) {
    GoreWorld w;
    Object* copy = copyFor(w, gore::ragdollTemplate);
    ObjectRef ref = copy;
    w.world.frame();
    w.world.engine().clock().setTimeScale(0.0f);
    w.world.advance(30.0);
    EXPECT_TRUE(ref);
    w.world.engine().clock().setTimeScale(1.0f);
    w.world.advance(15.1);
    EXPECT_FALSE(ref);
}

// A pooled copy brings itself in line with the character each time it is enabled.
TEST(RagdollLogic, APooledCopyRemirrorsWhenEnabled) {
    GoreWorld w;
    Object* copy = copyFor(w, gore::ragdollTemplate);
    auto& r = *copy->getComponent<RagdollLogic>();
    r.usePooling = true;
    copy->setActive(false);
    w.setup().rightUpperOff = true;
    w.setup().extra1Off = true;
    copy->setActive(true);
    w.world.frame();
    EXPECT_FALSE(r.rightUpperArm.front()->activeSelf());
    EXPECT_TRUE(shown(r.rightUpperBlood));
    EXPECT_FALSE(r.rightUpperArmColliders.front()->isEnabled());
    copy->setActive(false);
    w.setup().rightUpperOff = false;
    w.setup().headOff = true;
    copy->setActive(true);
    w.world.frame();
    EXPECT_TRUE(r.rightUpperArm.front()->activeSelf());
    EXPECT_FALSE(shown(r.rightUpperBlood));
    EXPECT_TRUE(r.rightUpperArmColliders.front()->isEnabled());
    EXPECT_FALSE(r.head.front()->activeSelf());
    EXPECT_TRUE(r.lowerBody.front()->activeSelf());  // present: not touched
}

// A jointed ragdoll dropped on rolling ground comes to rest in one piece: every body slows
// to a stop and falls asleep, every joint still holds, nothing sinks through the ground.
TEST(RagdollLogic, ARagdollSettlesOnUnevenGround) {
    engine::testing::World world;
    registerGoreTemplates(world.engine().resources());
    Scene& s = world.scene();
    constexpr int grid = 21;
    std::vector<float> heights(grid * grid);
    auto heightAt = [](float x, float z) { return 0.25f * std::sin(x * 1.7f) * std::cos(z * 1.3f); };
    for (int r = 0; r < grid; ++r)
        for (int c = 0; c < grid; ++c)
            heights[static_cast<std::size_t>(r * grid + c)] =
                heightAt((static_cast<float>(c) / (grid - 1) - 0.5f) * 10.0f,
                         (static_cast<float>(r) / (grid - 1) - 0.5f) * 10.0f);
    Object& ground = s.createObject("Ground");
    auto& field = ground.addComponent<physics::HeightFieldCollider>();
    field.columns = field.rows = grid;
    field.size = Vec2(10.0f);
    field.heights = heights;
    Object* ragdoll = world.engine().resources().instantiate(s, gore::ragdollTemplate, Vec3(0.3f, 0.4f, 0.2f),
                                                             eulerDegrees(0.0f, 30.0f, 0.0f));
    ASSERT_NE(ragdoll, nullptr);
    std::vector<physics::RigidBody*> bodies;
    ragdoll->getComponentsInChildren(bodies);
    ASSERT_EQ(bodies.size(), 13u);
    // A shove, so that it falls over instead of standing.
    bodies.front()->addForce(Vec3(0.0f, 0.0f, -25.0f), physics::ForceMode::Impulse);
    world.advance(8.0);

    float fastest = 0.0f;
    for (auto* b : bodies) fastest = std::max(fastest, glm::length(b->velocity()));
    EXPECT_LT(fastest, 0.15f);
    // Still enough to fall asleep: nothing twitches at rest.
    for (auto* b : bodies) EXPECT_TRUE(b->isSleeping()) << b->object().name();
    std::vector<physics::Joint*> joints;
    ragdoll->getComponentsInChildren(joints);
    ASSERT_EQ(joints.size(), 12u);
    for (auto* j : joints) {
        EXPECT_TRUE(j->isActive());
        Object& child = j->object();
        Object& parent = j->connectedBody->object();
        // The child's joint point, seen from its parent, is still where the template put it.
        Vec3 inParent =
            glm::inverse(parent.worldRotation()) * (child.worldPosition() - parent.worldPosition());
        EXPECT_LT(glm::length(inParent - child.local().position), 0.06f) << child.name();
    }
    for (auto* b : bodies) {
        Vec3 p = b->object().worldPosition();
        EXPECT_GT(p.y, heightAt(p.x, p.z) - 0.15f) << b->object().name();
    }
    // Lying down, not standing.
    EXPECT_LT(GoreWorld::find(ragdoll, "Head")->worldPosition().y, 0.8f);
}

// Many ragdolls dropped together on rolling ground, each turned its own way, all come to
// rest and fall asleep: none is left trembling between a joint limit and the ground.
TEST(RagdollLogic, RagdollsDroppedTogetherAllFallAsleep) {
    engine::testing::World world;
    registerGoreTemplates(world.engine().resources());
    Scene& s = world.scene();
    engine::testing::heightFieldGround(
        s, 41, 40.0f, [](float x, float z) { return 0.3f * std::sin(x * 1.1f) * std::cos(z * 0.9f); });
    world.frame();
    std::vector<physics::RigidBody*> bodies;
    for (int i = 0; i < 20; ++i) {
        Vec3 at(-8.0f + 4.0f * static_cast<float>(i % 5), 0.4f, -6.0f + 4.0f * static_cast<float>(i / 5));
        Object* r = world.engine().resources().instantiate(
            s, gore::ragdollTemplate, at, eulerDegrees(0.0f, 37.0f * static_cast<float>(i), 0.0f));
        ASSERT_NE(r, nullptr);
        r->getComponentsInChildren(bodies);
    }
    for (std::size_t i = 0; i < bodies.size(); i += 13)
        bodies[i]->addForce(Vec3(0.0f, 0.0f, -20.0f), physics::ForceMode::Impulse);
    world.advance(8.0);
    for (auto* b : bodies) EXPECT_TRUE(b->isSleeping()) << b->object().name();
}

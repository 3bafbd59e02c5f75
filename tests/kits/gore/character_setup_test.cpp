#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "kits/gore/gore_pool.h"
#include "kits/gore/ragdoll_logic.h"
#include "tests/kits/gore/gore_fixture.h"

using namespace engine;
using namespace gore;
using gore_test::GoreWorld;
using gore_test::Recorder;

namespace {

struct Hit {
    float damage;
    const char* bone;  // a bone name, or a tag given to an extra object ("Critical", "Gear")
    int weaponType;
};

}  // namespace

// Each row of the damage table on a real character: multiplier, limb health (clamped at
// 0), overall health (not clamped), limb number, and whether the part is cut.
TEST(CharacterSetup, DamageFollowsTheTagOfTheStruckCollider) {
    struct Case {
        const char* what;
        bool headCuts;
        int limbThreshold;
        std::vector<Hit> hits;
        int limbID;
        float damageAMT;
        float health;
        std::function<void(const CharacterSetup&)> check;
    };
    const Case cases[] = {
        {"two hand hits of 50: 15 each, the second empties and cuts",
         false,
         0,
         {{50, "RightHand", 0}, {50, "RightHand", 0}},
         1,
         15.0f,
         70.0f,
         [](const CharacterSetup& c) {
             EXPECT_EQ(c.rightHandHealth, 0.0f);
             EXPECT_TRUE(c.rightHandOff);
         }},
        {"a head shot without head cutting",
         false,
         0,
         {{50, "Head", 0}},
         0,
         250.0f,
         -150.0f,
         [](const CharacterSetup& c) {
             EXPECT_EQ(c.headHealth, 0.0f);
             EXPECT_FALSE(c.headOff);
             EXPECT_TRUE(c.isDeathStarted());
         }},
        {"a head shot with head cutting",
         true,
         0,
         {{50, "Head", 0}},
         0,
         250.0f,
         -150.0f,
         [](const CharacterSetup& c) { EXPECT_TRUE(c.headOff); }},
        {"a critical spot: ten times, nothing cut",
         true,
         0,
         {{50, "Critical", 0}},
         15,
         500.0f,
         -400.0f,
         [](const CharacterSetup& c) { EXPECT_FALSE(c.headOff || c.upperBodyOff || c.lowerBodyOff); }},
        {"the upper body goes only with the emptying hit",
         false,
         0,
         {{50, "Chest", 0}},
         9,
         50.0f,
         50.0f,
         [](const CharacterSetup& c) { EXPECT_FALSE(c.upperBodyOff); }},
        {"... which the next one is",
         false,
         0,
         {{50, "Chest", 0}, {60, "Chest", 0}},
         9,
         60.0f,
         -10.0f,
         [](const CharacterSetup& c) { EXPECT_TRUE(c.upperBodyOff); }},
        {"the lower body is never cut",
         true,
         0,
         {{150, "Hips", 0}},
         10,
         150.0f,
         -50.0f,
         [](const CharacterSetup& c) { EXPECT_FALSE(c.lowerBodyOff); }},
        {"a weapon below the threshold empties a limb without cutting it",
         false,
         2,
         {{200, "LeftHand", 1}},
         2,
         60.0f,
         40.0f,
         [](const CharacterSetup& c) {
             EXPECT_EQ(c.leftHandHealth, 0.0f);
             EXPECT_FALSE(c.leftHandOff);
         }},
        {"... and a strong enough one cuts it later",
         false,
         2,
         {{200, "LeftHand", 1}, {10, "LeftHand", 2}},
         2,
         3.0f,
         37.0f,
         [](const CharacterSetup& c) { EXPECT_TRUE(c.leftHandOff); }},
        {"a tag not in the table is a body hit", false, 0, {{50, "Gear", 0}}, 20, 50.0f, 50.0f, nullptr},
        {"a leg takes half and has 100 to lose",
         false,
         0,
         {{50, "RightShin", 0}},
         3,
         25.0f,
         75.0f,
         [](const CharacterSetup& c) {
             EXPECT_EQ(c.rightLegHealth, 75.0f);
             EXPECT_FALSE(c.rightLegOff);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GoreWorld w({.useHeadDismember = c.headCuts});
        CharacterSetup& s = w.setup();
        s.weaponTypeForLimbs = c.limbThreshold;
        for (const char* tag : {"Critical", "Gear"}) {
            Object& extra = w.scene().createObject(tag, w.character);
            extra.setTag(tag);
        }
        for (const auto& h : c.hits) {
            Object* target = w.bone(h.bone);
            if (!target) target = w.character->findChild(h.bone);
            ASSERT_NE(target, nullptr);
            s.ApplyDamage(h.damage, target, h.weaponType, Vec3(0, 0, -1), Vec3(0, 1, 5));
        }
        EXPECT_EQ(s.limbID, c.limbID);
        EXPECT_NEAR(s.damageAMT, c.damageAMT, 1e-4f);
        EXPECT_NEAR(s.health, c.health, 1e-4f);
        if (c.check) c.check(s);
    }
}

// A cut hides the part's meshes, switches its colliders off and copies in its severed
// piece; every enabled handler on the target hears each hit and the lost limb.
TEST(CharacterSetup, CutsAndEventsReachEveryEnabledHandler) {
    GoreWorld w;
    auto& a = w.character->addComponent<Recorder>();
    auto& b = w.character->addComponent<Recorder>();
    auto& off = w.character->addComponent<Recorder>();
    off.setEnabled(false);
    w.world.frame();

    w.hit(50, "RightHand");
    EXPECT_EQ(a.hits, std::vector<int>{1});
    EXPECT_NEAR(w.setup().rightHandHealth, 10.0f, 1e-4f);
    EXPECT_NEAR(w.setup().health, 85.0f, 1e-4f);
    w.hit(50, "RightHand");
    EXPECT_EQ(b.hits, (std::vector<int>{1, 1}));
    EXPECT_TRUE(off.hits.empty());
    ASSERT_EQ(a.limbDeaths, std::vector<int>{1});
    EXPECT_TRUE(off.limbDeaths.empty());
    EXPECT_EQ(a.lastRemoved.get(), w.bone("RightHand"));
    Object* piece = a.lastSpawned.get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getComponent<RagdollLogic>()->parent.get(), &w.setup());
    // The piece is posed like the character: its hand where the character's hand was.
    Object* pieceHand = GoreWorld::find(piece, "RightHand");
    ASSERT_NE(pieceHand, nullptr);
    EXPECT_LT(glm::length(pieceHand->worldPosition() - w.bone("RightHand")->worldPosition()), 1e-3f);
    // Hidden and not hittable any more.
    EXPECT_FALSE(w.setup().rightHands.front()->activeSelf());
    EXPECT_FALSE(w.bone("RightHand")->getComponent<physics::Collider>()->isEnabled());
    EXPECT_TRUE(w.bone("RightForeArm")->getComponent<physics::Collider>()->isEnabled());
    // The piece falls.
    float y = pieceHand->worldPosition().y;
    w.world.advance(0.5);
    EXPECT_LT(pieceHand->worldPosition().y, y - 0.2f);
}

// The killing hit starts one death: 0.1 s later the ragdoll takes over (posed like the
// character, OnDeath sent once), the character is hidden and goes 10.1 s after that; the
// ragdoll outlives it and goes after its own 15 s.
TEST(CharacterSetup, DeathRagdollAndRemovalFollowTheirTimes) {
    GoreWorld w;
    auto& rec = w.character->addComponent<Recorder>();
    w.world.frame();
    w.hit(100, "Chest");
    w.hit(100, "Chest");  // a later hit never starts it again
    EXPECT_FALSE(w.setup().canSpawn);
    w.world.advance(0.05);
    EXPECT_EQ(w.count("ZombieRagdoll"), 0);
    w.world.advance(0.1);
    ASSERT_EQ(w.count("ZombieRagdoll"), 1);
    EXPECT_EQ(rec.deaths, 1);
    Object* ragdoll = rec.lastRagdoll.get();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(w.setup().renderers->activeSelf());
    EXPECT_FALSE(w.setup().skeleton->activeSelf());
    EXPECT_EQ(w.character->getComponent<physics::RigidBody>(), nullptr);
    // Posed like the character (it has had a step to start falling).
    EXPECT_LT(
        glm::length(GoreWorld::find(ragdoll, "Head")->worldPosition() - w.bone("Head")->worldPosition()),
        0.05f);

    ObjectRef character = w.character;
    ObjectRef copy = ragdoll;
    w.world.advance(9.9);
    EXPECT_TRUE(character);
    w.world.advance(0.4);
    EXPECT_FALSE(character);
    EXPECT_TRUE(copy);
    EXPECT_EQ(copy->getComponent<RagdollLogic>()->parent.get(), nullptr);
    w.world.advance(4.5);
    EXPECT_TRUE(copy);
    w.world.advance(0.3);
    EXPECT_FALSE(copy);
}

TEST(CharacterSetup, WithoutAutomaticRagdollOrRagdollTemplateNothingIsRemoved) {
    {
        SCOPED_TRACE("automatic ragdoll off: hits take health far below 0 and start nothing");
        GoreWorld w;
        w.setup().useAutomaticRagdoll = false;
        for (int i = 0; i < 5; ++i) w.hit(100, "Chest");
        EXPECT_EQ(w.setup().health, -400.0f);
        w.world.advance(1.0);
        EXPECT_EQ(w.count("ZombieRagdoll"), 0);
        EXPECT_TRUE(w.setup().renderers->activeSelf());
    }
    {
        SCOPED_TRACE("no ragdoll template: only hidden, no OnDeath, not removed");
        GoreWorld w;
        auto& rec = w.character->addComponent<Recorder>();
        w.world.frame();
        w.setup().ragdoll = ObjectTemplate();
        ObjectRef character = w.character;
        w.hit(200, "Chest");
        w.world.advance(12.0);
        EXPECT_TRUE(character);
        EXPECT_FALSE(w.setup().renderers->activeSelf());
        EXPECT_EQ(rec.deaths, 0);
    }
}

// ExplodeBody sets ten of the fifteen flags, hides the body, starts the death and throws the
// pieces up and along the (unnormalised) direction.
TEST(CharacterSetup, ExplodeBodyBlowsThePiecesApart) {
    auto pieceSpeed = [](float push, Vec3& velocity) {
        GoreWorld w;
        auto& rec = w.character->addComponent<Recorder>();
        w.world.frame();
        w.setup().extra2Off = true;  // left as it was
        w.setup().ExplodeBody(w.character->worldPosition(), Vec3(push, 0.0f, 0.0f));
        CharacterSetup& s = w.setup();
        EXPECT_EQ(rec.explosions, 1);
        EXPECT_TRUE(s.headOff && s.rightUpperOff && s.leftUpperOff && s.leftLegOff && s.rightLegOff &&
                    s.rightForArmOff && s.leftForArmOff && s.rightHandOff && s.leftHandOff && s.upperBodyOff);
        EXPECT_FALSE(s.lowerBodyOff || s.extra1Off || s.extra3Off || s.extra4Off);
        EXPECT_TRUE(s.extra2Off);
        EXPECT_TRUE(s.canSpawn);  // neither consulted nor changed
        EXPECT_EQ(w.character->getComponent<physics::RigidBody>()->constraints,
                  physics::freeze::position | physics::freeze::rotation);
        EXPECT_FALSE(s.renderers->activeSelf());
        w.world.frames(2);
        Object* head = w.scene().findObject("HeadGib");
        ASSERT_NE(head, nullptr);
        velocity = GoreWorld::find(head, "Gib")->getComponent<physics::RigidBody>()->velocity();
        w.world.advance(0.2);
        EXPECT_EQ(w.count("ZombieRagdoll"), 1);  // the death routine ran
    };
    Vec3 soft, hard;
    pieceSpeed(1.0f, soft);
    pieceSpeed(3.0f, hard);
    EXPECT_GT(soft.y, 1.0f);
    EXPECT_GT(soft.x, 0.5f);
    EXPECT_GT(hard.x, 2.5f * soft.x);
}

// The advanced mode turns the character's own bones into the ragdoll: they stop following
// the animation, a cut part floats free of gravity, the root stops colliding.
TEST(CharacterSetup, AdvancedRagdollLetsTheBonesGo) {
    GoreWorld w({.advancedRagdoll = true});
    auto& rec = w.character->addComponent<Recorder>();
    w.world.frame();
    w.hit(50, "LeftHand");
    w.hit(50, "LeftHand");
    ASSERT_TRUE(w.setup().leftHandOff);
    float hipsY = w.bone("Hips")->worldPosition().y;
    w.hit(200, "Chest");
    w.world.advance(0.15);
    for (const char* name : {"Hips", "Chest", "Head", "RightShin", "LeftForeArm"})
        EXPECT_FALSE(w.bone(name)->getComponent<physics::RigidBody>()->isKinematic) << name;
    auto* hand = w.bone("LeftHand")->getComponent<physics::RigidBody>();
    EXPECT_FALSE(hand->isKinematic);
    EXPECT_FALSE(hand->useGravity);
    EXPECT_TRUE(w.character->getComponent<physics::RigidBody>()->isKinematic);
    EXPECT_FALSE(w.character->getComponent<physics::Collider>()->isEnabled());
    EXPECT_TRUE(w.setup().renderers->activeSelf());
    EXPECT_EQ(rec.deaths, 0);
    w.world.advance(3.0);
    EXPECT_LT(w.bone("Hips")->worldPosition().y, hipsY - 0.5f);
    // The mesh follows its simulated bone.
    Object* mesh = w.setup().lowerBody.front().get();
    EXPECT_LT(glm::length(mesh->worldPosition() - w.bone("Hips")->worldPosition()), 1e-3f);
    ObjectRef character = w.character;
    w.world.advance(7.5);
    EXPECT_FALSE(character);
}

TEST(CharacterSetup, CopyOriginalTransformsPosesByName) {
    engine::testing::World world;
    Scene& s = world.scene();
    Object& a = s.createObject("A");
    Object& aArm = s.createObject("Arm", &a);
    Object& aHand = s.createObject("Hand", &aArm);
    a.local().position = Vec3(1, 2, 3);
    aArm.local().rotation = eulerDegrees(0, 0, 40);
    aHand.local().position = Vec3(0, -0.3f, 0);
    // The copy sits under a moved and turned parent, as a pooled piece may.
    Object& holder = s.createObject("Holder");
    holder.local().position = Vec3(5, 0, -2);
    holder.local().rotation = eulerDegrees(0, 90, 0);
    Object& b = s.createObject("B", &holder);
    Object& bArm = s.createObject("Arm", &b);
    Object& bHand = s.createObject("Hand", &bArm);
    Object& bTail = s.createObject("Tail", &b);
    bTail.local().position = Vec3(0, 0, 0.5f);
    CharacterSetup::CopyOriginalTransforms(a, b);
    EXPECT_LT(glm::length(bHand.worldPosition() - aHand.worldPosition()), 1e-5f);
    EXPECT_LT(glm::length(b.worldPosition() - a.worldPosition()), 1e-5f);
    EXPECT_GT(std::fabs(glm::dot(bHand.worldRotation(), aHand.worldRotation())), 1.0f - 1e-6f);
    EXPECT_LT(glm::length(bTail.local().position - Vec3(0, 0, 0.5f)), 1e-6f);  // no namesake: left alone
}

// The pool hands a character out as good as new each time; in pooled mode the character
// poses its pooled ragdoll and pieces instead of copying new ones, and sends no limb event.
TEST(CharacterSetup, PooledCharactersAreReusedAsNew) {
    GoreWorld w;
    Object& poolObject = w.scene().createObject("Pool");
    auto& pool = poolObject.addComponent<GorePool>();
    pool.size = 2;
    w.world.frame();
    ASSERT_EQ(pool.available(), 2);
    CharacterSetup* c = pool.Take(Vec3(3, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(c, nullptr);
    auto& rec = c->object().addComponent<Recorder>();
    w.world.frame();
    EXPECT_EQ(pool.available(), 1);
    Object* hand = GoreWorld::find(c->object().findChild("Skeleton"), "RightHand");
    c->ApplyDamage(100, hand, 0, Vec3(0), Vec3(0));
    EXPECT_TRUE(c->rightHandOff);
    EXPECT_TRUE(rec.limbDeaths.empty());
    Object* pooledHand = c->rightHandModel.object.get();
    ASSERT_NE(pooledHand, nullptr);
    EXPECT_TRUE(pooledHand->activeSelf());
    c->ApplyDamage(200, GoreWorld::find(c->object().findChild("Skeleton"), "Chest"), 0, Vec3(0), Vec3(0));
    w.world.advance(0.2);
    Object* ragdoll = c->ragdoll.object.get();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_EQ(rec.deaths, 0);
    EXPECT_LT(glm::distance(ragdoll->worldPosition(), Vec3(3, 0, 0)), 0.05f);
    // The ragdoll mirrors the lost hand.
    EXPECT_FALSE(GoreWorld::find(ragdoll, "RightHand")->activeSelf());

    pool.GiveBack(*c);
    EXPECT_FALSE(ragdoll->activeSelf());
    EXPECT_EQ(pool.available(), 2);
    CharacterSetup* again = pool.Take(Vec3(-3, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_EQ(again, c);
    w.world.frame();
    EXPECT_EQ(c->health, 100.0f);
    EXPECT_EQ(c->rightHandHealth, 25.0f);
    EXPECT_FALSE(c->rightHandOff || c->upperBodyOff);
    EXPECT_TRUE(c->canSpawn);
    EXPECT_TRUE(c->renderers->activeSelf());
    EXPECT_TRUE(c->rightHands.front()->activeSelf());
    EXPECT_TRUE(hand->getComponent<physics::Collider>()->isEnabled());
    c->ApplyDamage(200, GoreWorld::find(c->object().findChild("Skeleton"), "Chest"), 0, Vec3(0), Vec3(0));
    w.world.advance(0.2);
    EXPECT_TRUE(c->ragdoll.object->activeSelf());
    EXPECT_TRUE(
        GoreWorld::find(c->ragdoll.object.get(), "RightHand")->activeSelf());  // nothing lost this time
}

#include "kits/shooter/soldier_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/testing/height_field_ground.h"
#include "fixture.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/soldier_animator.h"
#include "kits/shooter/weapon_models.h"

using namespace shooter;
using engine::Vec3;

namespace {

engine::Object* findIn(engine::Object& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (engine::Object* c : o.children())
        if (engine::Object* f = findIn(*c, name)) return f;
    return nullptr;
}

// A soldier whose behaviour is off, so the test sets his animation state itself.
SoldierAnimator& puppet(engine::Scene& s, Vec3 at = {0, 0, -10}) {
    auto& r = buildSoldier(s, fixture::soldier("S", at));
    r.object().getComponent<EnemyAI>()->setEnabled(false);
    r.object().getComponent<EnemyAttack>()->setEnabled(false);
    return *r.object().getComponent<SoldierAnimator>();
}

}  // namespace

// The hit volumes are the game's balance: the body around them may change, they may not.
TEST(SoldierBody, HitVolumesKeepTheirSizesMultipliersAndTags) {
    struct Case {
        const char* part;
        Vec3 size;
        float multiplier;
    };
    const Case cases[] = {
        {"Pelvis", {0.34f, 0.2f, 0.22f}, 1.0f},      {"Torso", {0.42f, 0.52f, 0.25f}, 1.0f},
        {"Head", {0.2f, 0.25f, 0.22f}, 3.0f},        {"UpperArmLeft", {0.11f, 0.3f, 0.11f}, 0.6f},
        {"ForearmRight", {0.1f, 0.28f, 0.1f}, 0.5f}, {"ThighLeft", {0.15f, 0.45f, 0.16f}, 0.7f},
        {"ShinRight", {0.13f, 0.45f, 0.14f}, 0.6f},
    };
    engine::testing::World world;
    auto& r = buildSoldier(world.scene(), fixture::soldier("S", {0, 0, -10}));
    world.frame();
    EXPECT_EQ(r.pelvisBody.size(), 11u) << "every hittable bone, hands riding in the forearms";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        BodyLocationDamageReceiver* part = fixture::bodyPart(r.object(), c.part);
        ASSERT_NE(part, nullptr);
        EXPECT_FLOAT_EQ(part->multiplier, c.multiplier);
        EXPECT_EQ(part->object().tag(), "Flesh");
        EXPECT_EQ(part->object().layer(), layers::limb);
        auto* box = part->object().getComponent<engine::physics::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float volume = box->size.x * box->size.y * box->size.z;
        EXPECT_NEAR(volume, c.size.x * c.size.y * c.size.z, 0.1f * c.size.x * c.size.y * c.size.z);
    }
    // The parts stand where a person's do: head over shoulders over hips over feet.
    auto y = [&](const char* name) {
        return fixture::bodyPart(r.object(), name)->object().worldPosition().y;
    };
    EXPECT_GT(y("Head"), y("Torso"));
    EXPECT_GT(y("Torso"), y("Pelvis"));
    EXPECT_GT(y("Pelvis"), y("ShinLeft"));
}

// Every clip as authored stays inside the joints (the animator clamps, but a clip that
// needs clamping is a clip that looks wrong), and so do the reactions added onto them.
TEST(SoldierBody, ClipsStayWithinTheJointLimits) {
    struct Clip {
        const char* name;
        std::function<Pose(float)> at;  // over 0..1 of its cycle
    };
    const float turn = 6.2831853f;
    const Clip clips[] = {
        {"idle", [](float t) { return idlePose(t * 20.0f); }},
        {"walk", [&](float t) { return walkPose(t * turn, 1.0f); }},
        {"run", [&](float t) { return runPose(t * turn, 1.0f); }},
        {"crouch", [](float) { return crouchPose(); }},
        {"carry", [&](float t) { return carryPose(t * turn, 1.0f); }},
        {"aim", [](float) { return aimPose(); }},
        {"reload", [](float t) { return reloadPose(t); }},
    };
    for (const Clip& c : clips)
        for (int i = 0; i <= 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            Pose p = c.at(t);
            EXPECT_LE(p.limitExcess(), 0.01f) << c.name << " at " << t;
            // Recoil and a hit from either side ride on any pose at full strength.
            for (float side : {-1.0f, 1.0f}) {
                Pose reacting = p;
                addInto(reacting, recoilPose(), 1.0f);
                addInto(reacting, hitPose(side), 1.0f);
                reacting.clampToLimits();
                EXPECT_LE(reacting.limitExcess(), 0.0f);
            }
        }
}

// A soldier stepped through every state, frame by frame: the pose he shows is always
// within his joints, and the rifle points where he looks when he aims.
TEST(SoldierBody, AnimatedPoseStaysWithinLimitsAndAimsTheRifleAhead) {
    engine::testing::World world;
    fixture::ground(world.scene());
    SoldierAnimator& a = puppet(world.scene());
    world.frame();
    struct Step {
        float speed;
        bool aiming, crouching;
        int kicks;
        bool flinch, reload;
    };
    const Step steps[] = {
        {0.0f, false, false, 0, false, false}, {1.5f, false, false, 0, false, false},
        {4.5f, false, false, 0, false, false}, {0.0f, false, true, 0, false, false},
        {0.0f, true, true, 5, true, false},    {0.0f, true, false, 8, false, false},
        {2.0f, false, false, 0, true, true},
    };
    float worst = 0.0f;
    for (const Step& s : steps) {
        a.speed = s.speed, a.aiming = s.aiming, a.crouching = s.crouching;
        if (s.flinch) a.flinch(0.8f);
        if (s.reload) a.reload();
        for (int f = 0; f < 60; ++f) {
            if (f < s.kicks * 6 && f % 6 == 0) a.fireKick();
            world.frame();
            worst = std::max(worst, a.pose().limitExcess());
        }
    }
    EXPECT_LE(worst, 0.0f);

    a.speed = 0.0f, a.aiming = true, a.crouching = false;
    world.advance(1.5);
    engine::Object* rifle = findIn(a.object(), "Rifle");
    engine::Object* muzzle = findIn(a.object(), "Muzzle");
    ASSERT_TRUE(rifle && muzzle);
    const Vec3 along = glm::normalize(muzzle->worldPosition() - rifle->worldPosition());
    EXPECT_GT(glm::dot(along, a.object().forward()), std::cos(glm::radians(10.0f)))
        << "the muzzle points along his forward when he aims";
    const float rootY = a.object().worldPosition().y;
    EXPECT_NEAR(muzzle->worldPosition().y - rootY, 1.45f, 0.15f) << "shouldered, at eye height";
}

// Killed on the battle's kind of ground (a height field on a slope, not a box), a soldier
// falls as a jointed body and comes to rest lying on it, in one piece.
TEST(SoldierBody, RagdollDeathComesToRestOnHeightFieldGround) {
    struct Case {
        const char* name;
        bool explosion;
        float force;
    };
    const Case cases[] = {{"a rifle round", false, 60.0f}, {"a blast", true, 400.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        auto height = [](float x, float z) { return 0.12f * x + 0.4f * std::sin(z * 0.4f); };
        auto& field = engine::testing::heightFieldGround(world.scene(), 41, 40.0f, height);
        field.object().setLayer(layers::ground);
        const Vec3 at(2.0f, engine::testing::surfaceHeight(field, 2.0f, -4.0f), -4.0f);
        SoldierAnimator& a = puppet(world.scene(), at);
        a.aiming = true;
        world.advance(0.5);
        auto& receiver = *a.object().getComponent<EnemyDamageReceiver>();
        receiver.applyDamage(500.0f, {0.3f, 0.0f, 1.0f}, {}, nullptr, true, c.explosion, nullptr, c.force);
        EXPECT_TRUE(a.ragdolled());
        world.advance(6.0);

        float fastest = 0.0f;
        for (auto& part : receiver.pelvisBody) {
            engine::Object* o = part.get();
            ASSERT_NE(o, nullptr);
            auto* body = o->getComponent<engine::physics::RigidBody>();
            ASSERT_NE(body, nullptr) << o->name() << " is part of the ragdoll";
            fastest = std::max(fastest, glm::length(body->velocity()));
            const Vec3 p = o->worldPosition();
            EXPECT_GT(p.y, engine::testing::surfaceHeight(field, p.x, p.z) - 0.15f)
                << o->name() << " under the ground";
        }
        EXPECT_LT(fastest, 0.3f) << "at rest";
        engine::Object* torso = fixture::bodyPart(receiver.object(), "Torso")
                                    ? &fixture::bodyPart(receiver.object(), "Torso")->object()
                                    : nullptr;
        ASSERT_NE(torso, nullptr);
        const Vec3 t = torso->worldPosition();
        EXPECT_LT(t.y - engine::testing::surfaceHeight(field, t.x, t.z), 0.45f) << "lying, not standing";
        // The joints held: each forearm still hangs from its upper arm's elbow.
        for (const char* side : {"Left", "Right"}) {
            engine::Object* upper = findIn(receiver.object(), std::string("UpperArm") + side);
            engine::Object* fore = findIn(receiver.object(), std::string("Forearm") + side);
            ASSERT_TRUE(upper && fore);
            const Vec3 elbow =
                upper->worldPosition() + upper->worldRotation() * restPosition(Bone::ForearmLeft);
            EXPECT_LT(glm::distance(elbow, fore->worldPosition()), 0.08f) << side << " elbow";
        }
    }
}

// The stand-ins for distance keep the outline: every bone's coarser meshes are as tall as
// its near one within a few per cent, so a far soldier does not shrink or grow on a switch.
TEST(SoldierBody, LevelsOfDetailKeepTheSilhouette) {
    engine::testing::World world;
    for (int i = 0; i < boneCount; ++i) {
        const auto bone = static_cast<Bone>(i);
        float nearTop = -1e9f, nearBottom = 1e9f, farTop = -1e9f, farBottom = 1e9f;
        int chained = 0;
        for (const BonePiece& piece : soldierBoneMeshes(world.engine(), bone)) {
            ASSERT_TRUE(piece.mesh);
            nearTop = std::max(nearTop, piece.mesh->bounds().max.y);
            nearBottom = std::min(nearBottom, piece.mesh->bounds().min.y);
            const engine::render::Mesh* far = piece.mesh->forDistance(soldierLodFar + 1.0f);
            if (far != piece.mesh.get()) ++chained;
            EXPECT_LT(far->triangleCount(), piece.mesh->triangleCount() + 1);
            farTop = std::max(farTop, far->bounds().max.y);
            farBottom = std::min(farBottom, far->bounds().min.y);
        }
        SCOPED_TRACE(boneName(bone));
        EXPECT_GT(chained, 0) << "the bone has coarser meshes for distance";
        const float nearHeight = nearTop - nearBottom;
        EXPECT_NEAR(farTop - farBottom, nearHeight, 0.03f * nearHeight);
    }
}

TEST(SoldierBody, ChangesMagazineInAPauseAfterEmptyingOne) {
    engine::testing::World world;
    fixture::ground(world.scene());
    SoldierAnimator& a = puppet(world.scene());
    a.magazineSize = 4;
    a.aiming = true;
    world.frame();
    for (int i = 0; i < 4; ++i) {
        a.fireKick();
        world.frames(4);
    }
    EXPECT_FALSE(a.isReloading()) << "not while the burst goes on";
    world.advance(0.5);
    EXPECT_TRUE(a.isReloading()) << "in the pause after it";
    a.fireKick();
    EXPECT_FALSE(a.isReloading()) << "firing again cuts the reload short, with a full magazine";
    world.advance(3.0);
    EXPECT_FALSE(a.isReloading());
}

// A soldier standing where no camera sees him leaves his bones (and the hit volumes on them)
// alone, so the physics has nothing to update; seen up close he breathes and shifts.
TEST(SoldierBody, StandingStillMovesNoBonesUnlessSeenUpClose) {
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "far");
        engine::testing::World world;
        fixture::ground(world.scene());
        if (seen) {
            engine::Object& cam = world.scene().createObject("Camera");
            cam.setTag("MainCamera");
            cam.local().position = {0.0f, 1.7f, -4.0f};
            cam.addComponent<engine::render::Camera>();
        }
        SoldierAnimator& a = puppet(world.scene());
        world.advance(1.0);
        std::vector<engine::Quat> before;
        for (auto& bone : a.skeleton.bones) before.push_back(bone->local().rotation);
        world.advance(1.0);
        int moved = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            moved += a.skeleton.bones[i]->local().rotation != before[i];
        if (seen)
            EXPECT_GT(moved, 0);
        else
            EXPECT_EQ(moved, 0);
    }
}

// What he carries is the player's model of that kind, and his shots leave its bore: a
// sniper's muzzle is further out than a rifleman's, an SMG's nearer.
TEST(SoldierBody, CarriesTheModelOfHisWeaponAndFiresFromItsBore) {
    engine::testing::World world;
    auto muzzleReach = [&](WeaponKind kind) {
        SoldierSetup setup = fixture::soldier(weaponKindName(kind), {0, 0, -10});
        setup.weapon = kind;
        auto& r = buildSoldier(world.scene(), setup);
        world.frame();
        auto* attack = r.object().getComponent<EnemyAttack>();
        engine::Object* muzzle = attack ? attack->muzzle.get() : nullptr;
        EXPECT_NE(muzzle, nullptr);
        if (!muzzle) return 0.0f;
        EXPECT_NEAR(glm::length(muzzle->local().position), glm::length(weaponLayout(kind).muzzle), 1e-4f);
        return glm::length(weaponLayout(kind).muzzle);
    };
    const float smg = muzzleReach(WeaponKind::SubmachineGun);
    const float rifle = muzzleReach(WeaponKind::AssaultRifle);
    const float sniper = muzzleReach(WeaponKind::SniperRifle);
    EXPECT_LT(smg, rifle);
    EXPECT_LT(rifle, sniper);
}

// Two runs of a level are the same fight only if nothing a soldier does hangs on where the
// heap put him: a far soldier's poses are staggered over frames, and his hit boxes go with
// them. Several soldiers alive at once sit at different addresses; they must move alike.
TEST(SoldierBody, MovesTheSameWhereverHeLivesInMemory) {
    std::vector<std::unique_ptr<engine::testing::World>> worlds;
    std::vector<std::vector<Vec3>> poses;
    for (int i = 0; i < 4; ++i) {
        auto& world = *worlds.emplace_back(std::make_unique<engine::testing::World>());
        auto& field =
            engine::testing::heightFieldGround(world.scene(), 21, 40.0f, [](float, float) { return 0.0f; });
        field.object().setLayer(layers::ground);
        SoldierAnimator& a = puppet(world.scene(), {0.0f, 0.0f, -10.0f});
        world.advance(0.5);
        a.aiming = true;
        world.advance(0.1);
        std::vector<Vec3>& pose = poses.emplace_back();
        for (auto& part : a.object().getComponent<EnemyDamageReceiver>()->pelvisBody)
            if (engine::Object* o = part.get()) pose.push_back(o->worldPosition());
    }
    ASSERT_FALSE(poses[0].empty());
    for (std::size_t i = 1; i < poses.size(); ++i) EXPECT_EQ(poses[i], poses[0]) << "world " << i;
}

#include "kits/shooter/view_model_animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "fixture.h"
#include "kits/shooter/weapon_manager.h"

using namespace shooter;
using engine::Vec3;

namespace {

constexpr int pistolSlot = 0, rifleSlot = 1, sniperSlot = 2;

// The fixture's player holding one slot, raised and settled. Two ranges stepped alike
// sway alike, so one that did something can be compared with one that did not.
struct Range {
    explicit Range(int slot, double frameTime = 1.0 / 60.0) : world(std::nullopt, frameTime) {
        fixture::ground(world.scene());
        parts = fixture::player(world.scene());
        for (auto& s : parts.weapons->slots) s->carried = true;
        parts.weapons->firstWeapon = slot;
        world.advance(1.0);
    }
    Weapon& gun() { return *parts.weapons->current(); }
    ViewModelAnimator& animator() { return *gun().object().getComponent<ViewModelAnimator>(); }
    engine::Object& model() { return *gun().model.get(); }
    engine::Object& part(const engine::ObjectRef& ref) { return *ref.get(); }
    float slideBack() {
        ViewModelAnimator& a = animator();
        Vec3 travel = a.layout.slideTravel;
        return glm::dot(part(a.slide).local().position - a.layout.slidePivot, travel) /
               glm::dot(travel, travel);
    }

    engine::testing::World world;
    PlayerParts parts;
};

float apart(engine::Object& a, engine::Object& b) {
    return glm::distance(a.local().position, b.local().position);
}
float turnedApart(engine::Object& a, engine::Object& b) {
    return glm::degrees(
        2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a.local().rotation, b.local().rotation)))));
}

}  // namespace

// A shot kicks the gun back and up; the spring brings it home without swinging through
// rest, at a smooth frame rate and at a slow one alike.
TEST(ViewModelAnimator, RecoilKicksAndReturnsToRest) {
    struct Case {
        int slot;
        double frameTime;
    };
    for (Case c : {Case{rifleSlot, 1.0 / 60.0}, Case{sniperSlot, 1.0 / 60.0}, Case{pistolSlot, 0.1}}) {
        SCOPED_TRACE(c.slot);
        Range fired(c.slot, c.frameTime), still(c.slot, c.frameTime);
        ASSERT_TRUE(fired.gun().tryFire());
        fired.world.frame();
        still.world.frame();
        EXPECT_GT(fired.model().local().position.z - still.model().local().position.z, 0.005f)
            << "kicked back";
        EXPECT_GT(turnedApart(fired.model(), still.model()), 1.0f) << "and up";
        float dipped = 0.0f;
        for (double t = 0.0; t < 0.8; t += c.frameTime) {
            fired.world.frame();
            still.world.frame();
            dipped = std::min(dipped, fired.model().local().position.z - still.model().local().position.z);
        }
        EXPECT_GT(dipped, -1e-3f) << "never thrown forward past rest";
        EXPECT_LT(apart(fired.model(), still.model()), 1e-4f);
        EXPECT_LT(turnedApart(fired.model(), still.model()), 0.05f);
    }
}

// Held down on an automatic gun with slow frames, the kick stays bounded.
TEST(ViewModelAnimator, SustainedFireStaysBounded) {
    Range r(rifleSlot, 0.1);
    auto& in = r.world.engine().input();
    in.setButton("Fire1", true);
    for (int i = 0; i < 30; ++i) {
        r.world.frame();
        ASSERT_TRUE(std::isfinite(r.animator().recoil()));
        ASSERT_LE(r.animator().recoil(), 1.2f);
    }
    in.setButton("Fire1", false);
    EXPECT_GT(r.gun().shotsFired(), 10);
}

// The magazine goes out and comes back with the support hand, timed by the weapon's own
// reload time, and everything is back where it began when the reload ends.
TEST(ViewModelAnimator, ReloadFollowsTheReloadTimeAndEndsWhereItBegan) {
    Vec3 quarterWay[2];
    const float times[2] = {1.2f, 2.4f};
    for (int i = 0; i < 2; ++i) {
        const float reloadTime = times[i];
        SCOPED_TRACE(reloadTime);
        Range reloading(rifleSlot), still(rifleSlot);
        for (Range* r : {&reloading, &still}) {
            r->gun().reloadTime = reloadTime;
            r->gun().ammoInMagazine = 10;
        }
        ASSERT_TRUE(reloading.gun().reload());
        ViewModelAnimator& a = reloading.animator();
        engine::Object& magazine = reloading.part(a.magazine);
        engine::Object& hand = reloading.part(a.supportHand);
        float farthest = 0.0f, handToMagazine = 0.0f;
        const int frames = static_cast<int>(std::lround(reloadTime * 60.0f));
        for (int f = 1; f <= frames + 2; ++f) {
            reloading.world.frame();
            still.world.frame();
            const float out = glm::distance(magazine.local().position, a.layout.magazineWell);
            if (out > farthest) {
                farthest = out;
                handToMagazine = glm::distance(hand.local().position, magazine.local().position);
            }
            if (f == frames / 4) quarterWay[i] = magazine.local().position;
            if (f == frames / 2) {
                EXPECT_TRUE(reloading.gun().isReloading());
            }
        }
        EXPECT_FALSE(reloading.gun().isReloading());
        EXPECT_GT(farthest, 0.15f) << "the magazine comes right out";
        EXPECT_LT(handToMagazine, 0.15f) << "in the support hand";
        EXPECT_LT(apart(magazine, still.part(still.animator().magazine)), 1e-4f);
        EXPECT_LT(apart(hand, still.part(still.animator().supportHand)), 1e-4f);
        EXPECT_LT(apart(reloading.model(), still.model()), 1e-4f);
        EXPECT_LT(turnedApart(reloading.model(), still.model()), 0.05f);
    }
    EXPECT_LT(glm::distance(quarterWay[0], quarterWay[1]), 2e-3f) << "the same motion, stretched to the time";

    // Every kind's reload starts and ends at rest; a slide locked open starts open and ends home.
    for (WeaponKind kind : {WeaponKind::Pistol, WeaponKind::SubmachineGun, WeaponKind::AssaultRifle,
                            WeaponKind::Shotgun, WeaponKind::SniperRifle})
        for (bool locked : {false, true})
            for (float p : {0.0f, 1.0f}) {
                auto pose = ViewModelAnimator::reloadPose(weaponLayout(kind), p, locked);
                EXPECT_EQ(pose.position + pose.turn + pose.magazine + pose.hand, Vec3(0.0f))
                    << weaponKindName(kind);
                EXPECT_EQ(pose.boltLift + pose.magazineTilt, 0.0f) << weaponKindName(kind);
                const bool open =
                    locked && p == 0.0f && !weaponLayout(kind).boltAction && !weaponLayout(kind).pumpAction;
                EXPECT_EQ(pose.slide, open ? 1.0f : 0.0f) << weaponKindName(kind);
            }
}

// The slide or bolt cycles after each shot and comes home; a pistol's slide stays open on
// its last round until the reload releases it.
TEST(ViewModelAnimator, SlideCyclesAfterEachShotAndLocksOpenWhenEmpty) {
    for (int slot : {pistolSlot, rifleSlot, sniperSlot}) {
        SCOPED_TRACE(slot);
        Range r(slot);
        ASSERT_TRUE(r.gun().tryFire());
        float back = 0.0f;
        for (int f = 0; f < 90; ++f) {
            r.world.frame();
            back = std::max(back, r.slideBack());
        }
        EXPECT_GT(back, 0.8f);
        EXPECT_NEAR(r.slideBack(), 0.0f, 1e-4f) << "home again";
    }
    Range r(pistolSlot);
    r.gun().ammoInMagazine = 1;
    r.gun().reloadTime = 1.0f;
    ASSERT_TRUE(r.gun().tryFire());
    r.world.advance(0.5);
    EXPECT_GT(r.slideBack(), 0.95f) << "locked open";
    ASSERT_TRUE(r.gun().reload());
    r.world.advance(1.1);
    EXPECT_NEAR(r.slideBack(), 0.0f, 1e-4f);
}

// A gun taken in hand comes up from below; one put away mid-reload comes back with its
// magazine in.
TEST(ViewModelAnimator, SwitchingRaisesTheGunAndDropsAnUnfinishedReload) {
    Range r(rifleSlot);
    Weapon& rifle = r.gun();
    rifle.ammoInMagazine = 5;
    ASSERT_TRUE(rifle.reload());
    r.world.advance(rifle.reloadTime * 0.3);
    ASSERT_TRUE(r.parts.weapons->select(pistolSlot));
    r.world.frame();
    ViewModelAnimator& pistol = r.animator();
    EXPECT_LT(r.model().local().position.y, pistol.restPosition.y - 0.1f) << "starts low";
    r.world.advance(r.gun().raiseTime + 0.1);
    EXPECT_LT(glm::distance(r.model().local().position, pistol.restPosition), 0.02f) << "raised";

    ASSERT_TRUE(r.parts.weapons->select(rifleSlot));
    r.world.frame();
    ViewModelAnimator& a = r.animator();
    EXPECT_FALSE(rifle.isReloading());
    EXPECT_LT(glm::distance(r.part(a.magazine).local().position, a.layout.magazineWell), 1e-4f);
}

// Aiming brings the eye point behind the sights onto the view's axis.
TEST(ViewModelAnimator, AimingPutsTheSightsOnTheCrosshair) {
    Range r(rifleSlot);
    r.world.engine().input().setButton("Fire2", true);
    r.world.advance(0.6);
    engine::Object& sight = *r.animator().model->findChild("Sight");
    Vec3 inView = glm::inverse(r.parts.camera->worldMatrix()) * engine::Vec4(sight.worldPosition(), 1.0f);
    EXPECT_NEAR(inView.x, 0.0f, 0.004f);
    EXPECT_NEAR(inView.y, 0.0f, 0.004f);
    EXPECT_LT(inView.z, -0.1f) << "in front of the eye";
    r.world.engine().input().setButton("Fire2", false);
}

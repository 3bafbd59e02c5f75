/*
 * Runs the autoplay, which plays for the human, in small built scenes and checks what it notices
 * and how well it shoots. One test lets it clear three soldiers under the weapon's usual fire
 * rate. The others use a scene with a single passive soldier, stepped frame by frame until he is
 * the visible target or time runs out, varying his position, the light, the field of view or the
 * skill. Autoplay is switched on only after a first frame has run on the finished scene.
 */
#include "kits/shooter/autoplay.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "fixture.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_manager.h"

using namespace shooter;
using engine::Vec3;

TEST(Autoplay, KillsTheSoldiersInSightUsingTheNormalFireControl) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s, {0, 0.9f, 0});
    std::vector<EnemyDamageReceiver*> soldiers;
    for (int i = 0; i < 3; ++i) {
        auto& r = buildSoldier(s, fixture::soldier(std::string("S").append(std::to_string(i)),
                                                   {-8.0f + 8.0f * static_cast<float>(i), 0, -18}, 180.0f));
        r.object().getComponent<EnemyAttack>()->damage = 0.0f;  // the test is about the player's side
        soldiers.push_back(&r);
    }
    world.frame();
    ASSERT_TRUE(setAutoplay(s, true));
    Weapon& rifle = *parts.weapons->current();
    double seconds = 0.0;
    auto allDead = [&] {
        for (auto* r : soldiers)
            if (!r->isDead()) return false;
        return true;
    };
    // Half-second steps with a 30 s limit, so a run that never finishes fails instead of hanging.
    while (!allDead() && seconds < 30.0) {
        world.advance(0.5);
        seconds += 0.5;
    }
    EXPECT_TRUE(allDead()) << "after " << seconds << " s";
    // The fire rate held: never more shots than the rate allows in the time.
    EXPECT_LE(rifle.shotsFired(), static_cast<int>(seconds * rifle.fireRate) + 1);
    // The upper bound alone would also pass with no shot at all; this proves that the player's
    // rifle was in use.
    EXPECT_GT(rifle.shotsFired(), 0);
    ASSERT_TRUE(setAutoplay(s, false));
    world.frame();
    EXPECT_FALSE(world.engine().input().button("Fire1")) << "letting go when switched off";

    engine::testing::World empty;
    EXPECT_FALSE(setAutoplay(empty.scene(), true)) << "no player, nothing to drive";
}

namespace {

// What autoplay can see: the player at the origin looking along -Z and one soldier who
// neither moves nor fires unless the test says so; the autoplay never walks off to look.
struct SightScene {
    engine::testing::World world;
    PlayerParts parts;
    EnemyDamageReceiver* soldier = nullptr;
    Autoplay* autoplay = nullptr;

    explicit SightScene(Vec3 soldierAt, AutoplaySkill skill = AutoplaySkill::average) {
        engine::Scene& s = world.scene();
        fixture::ground(s, 400.0f);
        parts = fixture::player(s, {0, 0.9f, 0});
        // The angle is measured from +Z: a soldier at z = -40 gets 180 degrees and one at z = 25
        // gets 0, so both look at the origin.
        const float yaw = glm::degrees(std::atan2(soldierAt.x, soldierAt.z));  // facing the player
        soldier = &buildSoldier(s, fixture::soldier("S", soldierAt, yaw, 1e6f));
        soldier->object().getComponent<EnemyAI>()->setEnabled(false);
        attack().damage = 0.0f;
        world.frame();
        setAutoplay(s, true, skill);
        autoplay = parts.controller->object().getComponent<Autoplay>();
        autoplay->searchDelay = 1e6f;
    }
    EnemyAttack& attack() { return *soldier->object().getComponent<EnemyAttack>(); }
    // Both parts are needed: having him as the target does not by itself mean that he is in view.
    bool sees() { return autoplay->target() == &soldier->object() && autoplay->targetVisible(); }
    // Steps frame by frame; true as soon as the soldier is in sight.
    bool seenWithin(double seconds) {
        // Stops on the frame in which he is seen, and the world keeps its state, so a second call
        // carries on from there with a fresh time limit.
        for (double t = 0.0; t < seconds; t += world.frameTime()) {
            world.frame();
            if (sees()) return true;
        }
        return false;
    }
};

// The battle's moonlight: a dim cool key light, dark sky, close fog.
engine::render::Light& moonlight(engine::Scene& s) {
    engine::Object& sun = s.createObject("Moon");
    sun.local().rotation = glm::quatLookAt(glm::normalize(Vec3(-0.45f, -0.8f, -0.35f)), Vec3(0, 1, 0));
    auto& light = sun.addComponent<engine::render::Light>();
    light.color = engine::Color(0.62f, 0.70f, 0.95f, 1.0f);
    light.intensity = 0.55f;
    light.ambient = engine::Color(0.22f, 0.25f, 0.36f, 1.0f);
    light.fogStart = 25.0f;
    light.fogEnd = 140.0f;
    return light;
}

}  // namespace

TEST(Autoplay, TurnsToAShotFromASoldierBehindIt) {
    SightScene scene({0, 0, 25});
    // The quiet wait comes first: it shows that the autoplay does not turn round by itself, so the
    // later sighting must come from the shot.
    EXPECT_FALSE(scene.seenWithin(6.0)) << "a man behind the camera is out of sight, however near";
    scene.attack().firing = true;
    EXPECT_TRUE(scene.seenWithin(2.5)) << "a shot heard turns the view to him";
}

TEST(Autoplay, SeesASoldierOnlyInEnoughLight) {
    struct Case {
        const char* name;
        bool night, lamp, seen;
    } cases[] = {
        {"daylight at 40 m", false, false, true},
        {"moonlight at 40 m", true, false, false},
        {"moonlight under a street lamp", true, true, true},
    };
    for (const Case& c : cases) {
        SightScene scene({0, 0, -40});
        // No frame has run since autoplay was switched on, so its first look at the soldier
        // already happens in this light.
        if (c.night) moonlight(scene.world.scene());
        if (c.lamp) {
            engine::Object& lamp = scene.world.scene().createObject("Lamp");
            // About 4.9 m from the soldier's feet (2 m aside, 4.5 m up), well within the lamp's
            // range of 14.
            lamp.local().position = {2.0f, 4.5f, -40.0f};
            auto& glow = lamp.addComponent<engine::render::PointLight>();
            glow.intensity = 1.6f;
            glow.range = 14.0f;
        }
        EXPECT_EQ(scene.seenWithin(3.0), c.seen) << c.name;
        if (!c.night) continue;
        // In the dark only his muzzle flash gives him away, and for a moment only.
        scene.attack().firing = true;
        EXPECT_TRUE(scene.seenWithin(1.5)) << c.name << ", firing";
    }
}

TEST(Autoplay, SeesASoldierOnlyWhenHeIsBigEnoughOnScreen) {
    // The rifle reaches both: only his size on a 720p screen differs.
    SightScene far({0, 0, -110});
    EXPECT_FALSE(far.seenWithin(3.0)) << "about 10 px tall";
    // Height on screen shrinks with distance: 19 px at 60 m becomes 19 * 60 / 110, about 10 px, at
    // 110 m.
    SightScene near({0, 0, -60});
    EXPECT_TRUE(near.seenWithin(3.0)) << "about 19 px tall";
    // A narrower view (a scope) makes the same man bigger.
    far.parts.camera->getComponent<engine::render::Camera>()->fieldOfView = 30.0f;
    EXPECT_TRUE(far.seenWithin(3.0)) << "zoomed in";
}

TEST(Autoplay, SkillsOrderReactionAndAim) {
    struct Measured {
        double firstShot = -1.0;
        int shots = 0, hits = 0;
    };
    auto measure = [](AutoplaySkill skill) {
        // He stands about 8 degrees off the view's centre line (6 m aside at 45 m), so the
        // autoplay has to turn before it can hit him.
        SightScene scene({6, 0, -45}, skill);
        Measured m;
        scene.soldier->onDamaged.connect([&m](EnemyDamageReceiver&, const DamageInfo&) { ++m.hits; });
        Weapon& rifle = *scene.parts.weapons->current();
        // Runs the full 8 s for every skill, even after the first shot, so that shots and hits are
        // counted over equal times.
        for (double t = 0.0; t < 8.0; t += scene.world.frameTime()) {
            scene.world.frame();
            if (m.firstShot < 0.0 && rifle.shotsFired() > 0) m.firstShot = t;
        }
        m.shots = rifle.shotsFired();
        return m;
    };
    const Measured novice = measure(AutoplaySkill::novice);
    const Measured average = measure(AutoplaySkill::average);
    const Measured expert = measure(AutoplaySkill::expert);
    // Guards the division in share, and also the order below: a skill that never fired keeps
    // firstShot at -1 and would look like the fastest. For average the order itself is the guard,
    // since -1 cannot be later than the expert's time.
    ASSERT_GT(novice.shots, 0);
    ASSERT_GT(expert.shots, 0);
    EXPECT_LT(expert.firstShot, average.firstShot);
    EXPECT_LT(average.firstShot, novice.firstShot);
    const auto share = [](const Measured& m) { return static_cast<double>(m.hits) / m.shots; };
    EXPECT_GT(share(expert), share(novice))
        << expert.hits << "/" << expert.shots << " against " << novice.hits << "/" << novice.shots;

    for (AutoplaySkill s : {AutoplaySkill::novice, AutoplaySkill::average, AutoplaySkill::expert})
        EXPECT_EQ(parseAutoplaySkill(autoplaySkillName(s)), s);
    EXPECT_FALSE(parseAutoplaySkill("Expert")) << "names are exact, as the command line writes them";
}

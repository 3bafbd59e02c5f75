/*
 * Installs callbacks on the shooter kit's components so that the game's settings drive them.
 * attachGameRules searches a subtree and passes what it finds to the matching adapt function; the
 * values themselves are set later, when the kit runs the callbacks. The stored level shapes health
 * and damage, while deaths flow back as the player's flag, the kill count and the target for the
 * last bullet.
 */
#include "game/combat/kit_adaptations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/combat/fire_mode.h"
#include "game/data/profile_keys.h"
#include "game/data/run_state.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/weapon_manager.h"

using namespace engine;

namespace ridgeline {

namespace combat {

float playerHitPointsFor(int level) {
    return level >= 1 && level <= 3 ? 100.0f : 60.0f;
}

// Grows in a straight line: 0.35 on level 1, 0.8 on level 10, 3.3 on level 60.
float enemyShotDamageFor(int level) {
    return 0.3f + 0.05f * static_cast<float>(level);
}

namespace {

void adaptPlayer(shooter::FirstPersonController& player) {
    player.onStart.connect([](shooter::FirstPersonController& p) {
        int level = p.settings().getInt(keys::LevelCount);
        // Current and maximum hit points are set together, so the player starts the level at full
        // health.
        p.hitPoints = p.maxHitPoints = playerHitPointsFor(level);
    });
    player.onHitPointsBelowOne.connect(
        [](shooter::FirstPersonController& p) { p.settings().setInt(keys::PlayerKill, 1); });
}

void adaptLook(shooter::LookControl& look) {
    look.onFrame.connect([](shooter::LookControl& l) {
        // The stored value is outside input: kept to the slider's range (0 to 1), as the
        // slider itself would show it, so inf or -5 cannot spin or freeze the view.
        float value = l.settings().getFloat(keys::MouseSensitivity);
        // The finite test comes first because a clamp does not catch NaN; NaN and infinity both
        // become 0, the slowest setting.
        value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        // Maps 0 to 1 onto 2 to 5, so 0.5 gives 3.5 and the lowest setting can still turn the
        // view.
        l.sensitivity = value * 3.0f + 2.0f;
    });
}

void adaptWeapons(shooter::WeaponManager& weapons) {
    // The battle controller's fire type chooses automatic fire, read every frame; the
    // controller is looked up on the first frame only. A scene without it fires by hand.
    struct Lookup {
        Ref<shooter::WeaponManager> self;
        bool done = false;
        Ref<Component> controller;  // keeps `source` valid while it lives
        const FireModeSource* source = nullptr;
    };
    // Shared ownership keeps the lookup alive for as long as the callback, well after this
    // function returns.
    auto lookup = std::make_shared<Lookup>();
    lookup->self = &weapons;
    weapons.automaticFireMode = [lookup] {
        if (!lookup->done) {
            // Set before the search, so a failed one is not repeated every frame; a controller
            // that appears later is not picked up.
            lookup->done = true;
            auto* w = lookup->self.get();
            Object* gc = w ? w->scene().findObjectWithTag("GameController") : nullptr;
            for (const auto& c : gc ? gc->components() : std::vector<std::shared_ptr<Component>>{})
                if (auto* s = dynamic_cast<const FireModeSource*>(c.get())) {
                    lookup->controller = c.get();
                    lookup->source = s;
                    break;
                }
        }
        // The controller is tested first, since the plain `source` pointer is valid only while
        // that component lives.
        return lookup->controller && lookup->source->firesAutomatically();
    };
}

void adaptEnemy(shooter::EnemyDamageReceiver& receiver) {
    receiver.onActivated.connect([](shooter::EnemyDamageReceiver& r) {
        // Adds to the hit points already there: 50 on level 10 becomes 90.
        r.hitPoints += 4.0f * static_cast<float>(r.settings().getInt(keys::LevelCount));
        r.initialHitPoints = r.hitPoints;
    });
    receiver.onHitPointsZero.connect([](shooter::EnemyDamageReceiver& r) {
        // LastBulletFire compares this count with the enemy total to decide when the bullet may
        // fly.
        r.settings().setInt(keys::EnemyKilled, r.settings().getInt(keys::EnemyKilled) + 1);
        for (auto& part : r.pelvisBody)
            if (Object* o = part.get()) o->setTag("Untagged");
        r.clock().setTimeScale(1.0f);
        // The last-bullet camera flies to the last enemy killed.
        Object* aim = nullptr;
        // Takes the first pelvis part that still exists and falls back to the receiver's own
        // object, so the bullet has a target either way.
        for (auto& part : r.pelvisBody)
            if ((aim = part.get())) break;
        runState(r.engine()).bulletTarget = aim ? aim : &r.object();
    });
}

void adaptAttack(shooter::EnemyAttack& attack) {
    // Applied when the attack starts, replacing the damage it held until then.
    attack.onStart.connect([](shooter::EnemyAttack& a) {
        a.damage = enemyShotDamageFor(a.settings().getInt(keys::LevelCount));
    });
}

}  // namespace

void attachGameRules(Object& root) {
    std::vector<shooter::FirstPersonController*> players;
    root.getComponentsInChildren(players, true);
    for (auto* p : players) adaptPlayer(*p);
    std::vector<shooter::LookControl*> looks;
    root.getComponentsInChildren(looks, true);
    for (auto* l : looks) adaptLook(*l);
    std::vector<shooter::WeaponManager*> managers;
    root.getComponentsInChildren(managers, true);
    for (auto* m : managers) adaptWeapons(*m);
    std::vector<shooter::EnemyDamageReceiver*> receivers;
    root.getComponentsInChildren(receivers, true);
    for (auto* r : receivers) adaptEnemy(*r);
    std::vector<shooter::EnemyAttack*> attacks;
    root.getComponentsInChildren(attacks, true);
    for (auto* a : attacks) adaptAttack(*a);
}

}  // namespace combat

}  // namespace ridgeline

#pragma once
// Ready-made kit objects for scenes: the player with camera, weapons and HUD; soldiers
// and deer built from boxes. Scenes may also assemble the components themselves.
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/scene.h"
#include "kits/shooter/weapon.h"

namespace shooter {

class FirstPersonController;
class LookControl;
class WeaponManager;
class EnemyDamageReceiver;
class ShooterHud;

struct PlayerSetup {
    engine::Vec3 position{0.0f, 1.0f, 0.0f};  // centre of the standing capsule
    float yaw = 0.0f;                         // degrees; 0 looks along -Z
    std::vector<WeaponKind> slots{WeaponKind::Pistol, WeaponKind::AssaultRifle, WeaponKind::SniperRifle,
                                  WeaponKind::Shotgun, WeaponKind::SubmachineGun};
    std::vector<bool> carried{true, true, true, true, false};  // missing entries: not carried
    int firstWeapon = 1;
    bool hud = true;
};

struct PlayerParts {
    FirstPersonController* controller = nullptr;
    LookControl* look = nullptr;
    WeaponManager* weapons = nullptr;
    engine::Object* camera = nullptr;
    ShooterHud* hud = nullptr;
};

PlayerParts buildPlayer(engine::Scene& scene, const PlayerSetup& setup = {});

// The kit's numbers for a kind of weapon: damage, rate, magazine, spray, sounds.
void applyWeaponDefaults(Weapon& weapon, WeaponKind kind);
// A weapon of that kind with its view model, as a child of `parent` (the weapon manager's
// object), inactive until the manager takes it in hand.
Weapon& buildWeapon(engine::Scene& scene, engine::Object& parent, WeaponKind kind);

struct SoldierSetup {
    std::string name = "Soldier";
    engine::Vec3 position{0.0f};  // feet
    float yaw = 0.0f;
    std::vector<engine::Vec3> waypoints;
    float hitPoints = 100.0f;
    WeaponKind weapon = WeaponKind::AssaultRifle;  // what he is seen to carry
};
// A soldier: limb boxes tagged "Flesh" on the limb layer, each a body-location receiver
// (head x3, body x1, legs and arms less), with its rifle, AI and attack.
EnemyDamageReceiver& buildSoldier(engine::Scene& scene, const SoldierSetup& setup);

EnemyDamageReceiver& buildDeer(engine::Scene& scene, engine::Vec3 position, float yaw = 0.0f,
                               const std::string& name = "Deer");

}  // namespace shooter

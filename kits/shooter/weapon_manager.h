#pragma once
#include <functional>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/shooter/hook.h"
#include "kits/shooter/weapon.h"

namespace shooter {

// The player's ordered list of weapon slots. Each slot is a Weapon with its carried flag
// and damage; the player holds one carried weapon at a time and switches between them.
//
// At start, onStartBeforeSlots runs first: a game sets the slots' carried flags and
// damage and `firstWeapon` there (or before the start). Then the slots are set up and
// `firstWeapon` is taken in hand; if it is out of range or not carried, the first
// carried slot is, and the log says why.
class WeaponManager : public engine::Component {
public:
    std::vector<engine::Ref<Weapon>> slots;
    int firstWeapon = 0;
    engine::ObjectRef cameraObject;  // has the render camera whose field of view aiming narrows
    engine::ObjectRef playerObject;  // the body: the shots never hit it
    engine::ObjectRef scopeOverlay;  // shown while looking through a scope
    float normalFieldOfView = 65.0f;
    float switchTime = 0.35f;

    // Automatic fire: when on, the held weapon fires whenever its automatic-fire ray meets
    // a target (see Weapon::automaticFireRay). `automaticFireMode`, when set, is asked
    // every frame instead of the flag, so a game can tie the mode to its own state.
    bool automaticFire = false;
    std::function<bool()> automaticFireMode;

    // Extension points.
    Hook<WeaponManager&> onStartBeforeSlots;
    Hook<WeaponManager&, int> onWeaponChanged;

    Weapon* slot(int index) const;  // nullptr when out of range or gone
    int slotCount() const { return static_cast<int>(slots.size()); }
    int currentIndex() const { return current_; }
    Weapon* current() const { return slot(current_); }
    // Takes a carried slot in hand; false (and nothing changes) for any other index.
    bool select(int index);
    // The next (or previous) carried slot after the current one.
    bool selectNext(int direction = 1);
    bool isAutomaticFire() const;
    bool isAiming() const { return aiming_; }
    bool isScoped() const;
    bool isSwitching() const;
    // Puts every weapon away for good (the player died).
    void holster();
    bool isHolstered() const { return holstered_; }

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    void show(int index);
    void applyAim(float dt);
    int current_ = -1;
    bool aiming_ = false;
    bool holstered_ = false;
    double switchUntil_ = 0.0;
};

}  // namespace shooter

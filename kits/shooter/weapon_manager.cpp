/*
 * Keeps one of the player's weapon slots in hand by making its object the only active one, and
 * changes it on input. In update the switch key, wheel and number keys go through select, which
 * checks the slot, starts the switch delay and calls show. Aiming is then decided for the weapon
 * held after that, and applyAim turns it into field of view, look zoom factor and overlay.
 * Holstering latches: afterwards select refuses and update does nothing.
 */
#include "kits/shooter/weapon_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/player_input.h"

namespace shooter {

Weapon* WeaponManager::slot(int index) const {
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<std::size_t>(index)].get();
}

bool WeaponManager::isAutomaticFire() const {
    return automaticFireMode ? automaticFireMode() : automaticFire;
}

bool WeaponManager::isSwitching() const {
    return clock().time() < switchUntil_;
}

bool WeaponManager::isScoped() const {
    Weapon* w = current();
    return aiming_ && w && w->scope;
}

void WeaponManager::start() {
    onStartBeforeSlots(*this);
    for (auto& s : slots)
        if (Weapon* w = s.get()) w->object().setActive(false);
    // Checked after the hook, since a listener may have holstered the weapons.
    if (holstered_) return;
    int first = firstWeapon;
    Weapon* w = slot(first);
    if (!w || !w->carried) {
        int fallback = -1;
        for (int i = 0; i < slotCount() && fallback < 0; ++i)
            if (Weapon* c = slot(i); c && c->carried) fallback = i;
        engine::log().warning(
            "WeaponManager: first weapon " + std::to_string(first) +
            (w ? " is not carried" : " is not a slot") +
            (fallback >= 0 ? "; holding slot " + std::to_string(fallback) : "; nothing to hold"));
        first = fallback;
    }
    if (first >= 0) show(first);
    // A listener may have called select during start; clearing the delay lets the first weapon
    // begin with no switch pending.
    switchUntil_ = 0.0;
}

void WeaponManager::show(int index) {
    Weapon* w = slot(index);
    if (!w) return;
    // The old weapon must be looked up before current_ changes, because current() reads it. The
    // hook comes last, so listeners see the new index and the active object.
    if (Weapon* old = current(); old && old != w) old->object().setActive(false);
    current_ = index;
    w->object().setActive(true);
    onWeaponChanged(*this, index);
}

bool WeaponManager::select(int index) {
    if (holstered_) return false;
    Weapon* w = slot(index);
    // Refusing the held slot keeps a repeated key press from restarting the delay.
    if (!w || !w->carried || index == current_) return false;
    aiming_ = false;
    switchUntil_ = clock().time() + switchTime;
    show(index);
    return true;
}

bool WeaponManager::selectNext(int direction) {
    const int n = slotCount();
    if (n == 0) return false;
    int step = direction < 0 ? -1 : 1;
    for (int k = 1; k < n; ++k) {
        // Adding n after the first remainder keeps the index positive, as C++ remainders take the
        // sign of the dividend: going back from slot 0 of 3, -1 becomes 2. Stopping at k < n
        // leaves out the held slot.
        int i = ((current_ + step * k) % n + n) % n;
        if (Weapon* w = slot(i); w && w->carried) return select(i);
    }
    return false;
}

void WeaponManager::holster() {
    holstered_ = true;
    aiming_ = false;
    for (auto& s : slots)
        if (Weapon* w = s.get()) w->object().setActive(false);
    if (auto* overlay = scopeOverlay.get()) overlay->setActive(false);
}

void WeaponManager::update() {
    if (holstered_) return;
    PlayerInput in(engine());
    if (in.switchDown()) selectNext(1);
    if (float s = in.scroll(); s != 0.0f && std::isfinite(s)) selectNext(s > 0.0f ? -1 : 1);
    if (int key = in.slotKeyDown()) {
        // Number keys count the carried weapons, so "2" is the second gun the player has.
        int seen = 0;
        for (int i = 0; i < slotCount(); ++i)
            if (Weapon* w = slot(i); w && w->carried && ++seen == key) {
                select(i);
                break;
            }
    }
    Weapon* w = current();
    aiming_ = w && in.aimHeld() && !w->isReloading() && !isSwitching();
    applyAim(clock().unscaledDeltaTime());
}

void WeaponManager::applyAim(float dt) {
    Weapon* w = current();
    const bool scoped = isScoped();
    float target = normalFieldOfView;
    if (aiming_ && w) target = w->scope ? w->scopeFieldOfView : w->aimFieldOfView;
    if (auto* cam = cameraObject.get())
        if (auto* camera = cam->getComponent<engine::render::Camera>()) {
            // A scope snaps in; iron sights ease in.
            float& fov = camera->fieldOfView;
            // At dt 0.01 the view closes 14% of the gap, so 65 heading for 45 becomes 62.2; the
            // cap at 1 stops a long frame from overshooting. Leaving a scope eases too.
            fov = scoped ? target : fov + (target - fov) * std::min(1.0f, dt * 14.0f);
            if (engine::Object* p = playerObject.get())
                if (auto* look = p->getComponent<LookControl>()) look->zoomFactor = fov / normalFieldOfView;
        }
    if (auto* overlay = scopeOverlay.get()) overlay->setActive(scoped);
    if (w)
        if (auto* mdl = w->model.get()) mdl->setActive(!scoped);
}

void WeaponManager::describe(engine::Describer& d) {
    d.field("currentIndex", current_)
        .field(ENGINE_NAMED(firstWeapon))
        .field(ENGINE_NAMED(slots))
        .field("aiming", aiming_);
}

}  // namespace shooter

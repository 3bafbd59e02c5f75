/*
 * Each frame an untaken pouch measures its distance to the squad's living player and, once he is
 * in reach with a weapon manager, tops up his carried guns and asks for its own removal; dropAmmo
 * builds such a pouch from two boxes.
 */
#include "kits/shooter/ammo_pickup.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/kit_assets.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/squad.h"
#include "kits/shooter/weapon_manager.h"

namespace shooter {

using engine::Vec3;

void AmmoPickup::start() {
    if (lifetime > 0.0f) scene().destroy(object(), lifetime);
}

void AmmoPickup::update() {
    if (taken_) return;
    FirstPersonController* player = Squad::of(scene()).player();
    if (!player || player->isDead()) return;
    // The player's origin is the middle of his capsule: measure from his feet.
    Vec3 feet = player->object().worldPosition() - Vec3(0.0f, player->currentHeight() * 0.5f, 0.0f);
    Vec3 d = feet - object().worldPosition();
    // Height is tested apart from the flat distance, so a pouch 3 m below stays put even with the
    // player right above it.
    if (glm::length(Vec3(d.x, 0.0f, d.z)) > radius || std::fabs(d.y) > 1.5f) return;
    auto* weapons = player->object().getComponentInChildren<WeaponManager>();
    if (!weapons) return;
    // No cap on the reserve: magazineSize 30 with magazines 2 adds 60.
    for (int i = 0; i < weapons->slotCount(); ++i)
        if (Weapon* w = weapons->slot(i); w && w->carried) w->reserveAmmo += w->magazineSize * magazines;
    // Stops a second payout should update run again before the object is gone.
    taken_ = true;
    engine().audio().play("bonus", 0.35f);
    scene().destroy(object());
}

void AmmoPickup::describe(engine::Describer& d) {
    d.field("taken", taken_).field(ENGINE_NAMED(magazines));
}

AmmoPickup& dropAmmo(engine::Scene& scene, const Vec3& at) {
    engine::Object& o = scene.createObject("AmmoPouch");
    o.setLayer(layers::effects);
    o.local().position = at;
    // An olive box with a bright band, big enough to spot on the ground.
    shooter::addBox(scene, o, "Box", Vec3(0.0f, 0.12f, 0.0f), Vec3(0.42f, 0.24f, 0.28f), "vest");
    // Wider and deeper than the box by 0.02, so the band shows outside it.
    shooter::addBox(scene, o, "Band", Vec3(0.0f, 0.12f, 0.0f), Vec3(0.44f, 0.06f, 0.3f), "tracer");
    return o.addComponent<AmmoPickup>();
}

}  // namespace shooter

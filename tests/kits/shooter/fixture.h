#pragma once
// Small scenes for the shooter kit's tests: flat ground, a player, soldiers, walls.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/world.h"
#include "kits/shooter/body_location_damage_receiver.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/layers.h"

namespace shooter::fixture {

inline engine::Object& ground(engine::Scene& s, float size = 200.0f) {
    engine::Object& g = s.createObject("Ground");
    g.setLayer(layers::ground);
    g.local().position = {0.0f, -0.5f, 0.0f};
    g.addComponent<engine::physics::BoxCollider>(engine::Vec3(size, 1.0f, size));
    return g;
}

inline engine::Object& wall(engine::Scene& s, engine::Vec3 at, engine::Vec3 size,
                            const std::string& tag = "Untagged", int layer = layers::ground) {
    engine::Object& w = s.createObject("Wall");
    w.setTag(tag);
    w.setLayer(layer);
    w.local().position = at;
    w.addComponent<engine::physics::BoxCollider>(size);
    return w;
}

// The player standing at the origin looking along -Z, holding only an assault rifle.
inline PlayerParts player(engine::Scene& s, engine::Vec3 at = {0.0f, 0.9f, 0.0f}) {
    PlayerSetup setup;
    setup.position = at;
    setup.hud = false;
    setup.slots = {WeaponKind::Pistol, WeaponKind::AssaultRifle, WeaponKind::SniperRifle};
    setup.carried = {true, true, false};
    setup.firstWeapon = 1;
    return buildPlayer(s, setup);
}

}  // namespace shooter::fixture

namespace shooter::fixture {

// The hittable body part of that name on a soldier or animal, or null.
inline BodyLocationDamageReceiver* bodyPart(engine::Object& body, const std::string& name) {
    std::vector<BodyLocationDamageReceiver*> parts;
    body.getComponentsInChildren(parts);
    for (auto* p : parts)
        if (p->object().name() == name) return p;
    return nullptr;
}

inline SoldierSetup soldier(const std::string& name, engine::Vec3 at, float yaw = 0.0f,
                            float hitPoints = 100.0f) {
    SoldierSetup s;
    s.name = name;
    s.position = at;
    s.yaw = yaw;
    s.hitPoints = hitPoints;
    return s;
}
}  // namespace shooter::fixture

#include "game/combat/ammo_drops.h"

#include <vector>

#include "engine/core/scene.h"
#include "kits/shooter/ammo_pickup.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_damage_receiver.h"

namespace ridgeline {

void attachAmmoDrops(engine::Object& root) {
    std::vector<shooter::EnemyDamageReceiver*> receivers;
    root.getComponentsInChildren(receivers, true);
    for (auto* r : receivers) {
        if (!r->object().getComponent<shooter::EnemyAI>()) continue;  // animals carry none
        r->onDeath.connect([](shooter::EnemyDamageReceiver& dead, const shooter::DamageInfo&) {
            // Dropped a step towards whoever shot him, so the body does not hide it.
            engine::Vec3 at = dead.object().worldPosition();
            engine::Vec3 towards = dead.lastHit().attackerPosition - at;
            towards.y = 0.0f;
            if (glm::length(towards) > 1e-3f) at += glm::normalize(towards) * 0.6f;
            shooter::dropAmmo(dead.scene(), at);
        });
    }
}

}  // namespace ridgeline

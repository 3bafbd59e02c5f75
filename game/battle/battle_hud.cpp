/*
 * Decides on each update whether the player is fighting, and from that drives the pause key, the
 * mouse capture and the mini-map. The answer is read afresh from GameplayControl's panels and the
 * player's state, so no panel has to report its opening. The map turns world positions into marker
 * anchors.
 */
#include "game/battle/battle_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/battle/gameplay_control.h"
#include "game/presentation/house_style.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"

using namespace engine;

namespace ridgeline {

bool BattleHud::fighting() const {
    auto* gc = control.get();
    if (!gc) return false;
    for (const auto* panel : {&gc->pausePanel, &gc->winPanel, &gc->losePanel, &gc->loadingPanel})
        if (Object* o = panel->get(); o && o->activeInHierarchy()) return false;
    auto* p = player.get();
    return p && !p->isDead();
}

void BattleHud::update() {
    const bool fight = fighting();
    // Desktop: Escape pauses; the mouse is captured for looking only while fighting.
    if (auto* gc = control.get(); gc && fight && input().buttonDown("Escape")) gc->OnPause();
    // Asked again instead of reusing `fight`: OnPause may have just opened a panel, and the mouse
    // is then freed in this same update.
    input().setCursorLocked(fighting());
    updateMinimap();
}

void BattleHud::disabled() {
    input().setCursorLocked(false);
}

void BattleHud::updateMinimap() {
    Object* area = minimapArea.get();
    auto* p = player.get();
    if (!area || !p || !area->activeInHierarchy()) return;
    const Vec3 centre = p->object().worldPosition();
    // North up: the map turns with the player's heading so "ahead" is always up.
    Vec3 fwd = p->object().forward();
    // Zero when facing -z, growing towards +x. Facing +x gives 90 degrees, and an enemy 30 m along
    // +x turns from (30, 0) to (0, -30), which is up, as y grows downwards.
    float heading = std::atan2(fwd.x, -fwd.z);
    const float c = std::cos(-heading), s = std::sin(-heading);
    auto place = [&](ui::Image& marker, const Vec3& world) {
        Vec2 d{world.x - centre.x, world.z - centre.z};
        Vec2 r{d.x * c - d.y * s, d.x * s + d.y * c};
        Vec2 at = r / minimapRange;  // -1..1 across the map
        float len = glm::length(at);
        // At a range of 60, an enemy 120 m ahead has length 2 and is pulled back to 0.92, which
        // puts its anchor at (0.5, 0.04).
        if (len > 0.92f) at *= 0.92f / len;  // far enemies stay on the rim
        if (auto* rect = marker.object().getComponent<ui::Rect>()) {
            Vec2 size = rect->offsetMax - rect->offsetMin;
            rect->anchorMin = rect->anchorMax = Vec2(0.5f + at.x * 0.5f, 0.5f + at.y * 0.5f);
            rect->offsetMin = -size * 0.5f;
            rect->offsetMax = size * 0.5f;
        }
    };
    if (auto* pm = playerMarker.get()) place(*pm, centre);

    std::vector<shooter::EnemyDamageReceiver*> alive;
    for (auto* e : scene().findAll<shooter::EnemyDamageReceiver>())
        if (!e->isDead()) alive.push_back(e);
    // The pool grows but does not shrink; markers beyond the number of living enemies are hidden
    // below and used again later.
    while (enemyMarkers_.size() < alive.size()) {
        auto& m =
            ui::style::image(scene(), *area, {.size = {10, 10}}, style::palette::danger, {}, "EnemyMarker");
        m.cornerRadius = 5.0f;
        m.raycastTarget = false;
        enemyMarkers_.emplace_back(&m);
    }
    for (std::size_t i = 0; i < enemyMarkers_.size(); ++i) {
        auto* m = enemyMarkers_[i].get();
        if (!m) continue;
        bool used = i < alive.size();
        m->object().setActive(used);
        if (used) place(*m, alive[i]->object().worldPosition());
    }
}

}  // namespace ridgeline

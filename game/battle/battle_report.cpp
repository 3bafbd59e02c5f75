/*
 * Gathers the figures of one battle and turns them into the texts of the end panels. BattleReport
 * looks for the player on its updates, then listens to his weapons and to the damage he takes,
 * while kills and death are read from the settings. The first death or completed kill count ends
 * it: the figures are frozen, the last ones are worked out and the texts are filled once. The free
 * functions only format or judge the figures handed to them.
 */
#include "game/battle/battle_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/clock.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_manager.h"

namespace ridgeline {

std::string minutesSeconds(double seconds) {
    // Rounds down and stops at zero, so 83.9 gives "1:23" and a negative time "0:00". Minutes do
    // not roll over into hours: 3600 gives "60:00".
    const long whole = std::max(0L, static_cast<long>(std::floor(seconds)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", whole / 60, whole % 60);
    return buffer;
}

int accuracyPercent(const BattleFigures& f) {
    if (f.shots <= 0) return 0;
    // The clamp keeps the result within 0 to 100 even if more hits than shots were counted. 3 hits
    // of 7 shots are 42.86, shown as 43.
    return static_cast<int>(std::lround(100.0 * std::clamp(f.hits, 0, f.shots) / f.shots));
}

std::string defeatHint(const BattleFigures& f) {
    // The worst fault first: a player who had nothing left to shoot with needs to hear that,
    // not that his aim was poor.
    if (f.outOfAmmo)
        return "Your rifle ran dry. Pick up the ammunition fallen soldiers drop, and fire in short bursts.";
    const float taken = std::max(f.damageTaken, 1e-3f);
    // Far fire is tested before fire from behind, and one hit can count for both. With 100 damage
    // taken, 50 of it from far and 60 from behind, this hint wins.
    if (f.damageTaken > 0.0f && f.damageFromFar / taken >= 0.5f)
        return "Snipers and long rifles hit you from far off. Move from cover to cover and stay out of open "
               "ground.";
    if (f.damageTaken > 0.0f && f.damageFromBehind / taken >= 0.4f)
        return "Most hits came from behind you. Turn to the red marker round the crosshair as soon as it "
               "shows.";
    if (f.reloading) return "You fell while reloading. Reload behind cover, or switch to your other weapon.";
    if (f.shots < 10)
        return "You fired only " + std::to_string(f.shots) +
               " shots. Shoot first: the small red marks show who is firing at you.";
    // At least 10 shots were fired by this point. The rounded figure is compared, so 49 hits of
    // 200 (24.5 %) count as 25 and do not bring up this hint.
    if (accuracyPercent(f) < 25)
        return "Only " + std::to_string(accuracyPercent(f)) +
               " % of your shots hit. Aim before you fire and keep bursts short; standing still is steadier.";
    return "Fight from cover: crouch behind walls and sandbags and lean out only to fire.";
}

void BattleReport::update() {
    if (ended_) return;
    // The player may not exist yet, so the search is repeated on later updates until one is found;
    // the battle's time starts from then.
    if (!player_) {
        for (auto* p : scene().findAll<shooter::FirstPersonController>()) {
            attach(*p);
            break;
        }
        if (!player_) return;
    }
    // A total of 0 must not end the battle, or 0 kills of 0 would read as a victory; hence the
    // `total > 0` below.
    const int total = settings().getInt(keys::TotalEnemies);
    const int kills = settings().getInt(keys::EnemyKilled);
    figures_.kills = kills;
    figures_.total = std::max(total, 0);
    // Death is tested first, so dying in the same update as the last kill counts as a defeat.
    if (settings().getInt(keys::PlayerKill) == 1)
        finish(true);
    else if (total > 0 && kills >= total)
        finish(false);
}

void BattleReport::attach(shooter::FirstPersonController& player) {
    player_ = &player;
    startedAt_ = clock().time();
    weapons_ = player.object().getComponentInChildren<shooter::WeaponManager>(true);
    // The handlers hold this reference instead of `this`, so a shot or hit arriving after the
    // report is gone finds null and does nothing.
    engine::Ref<BattleReport> self(this);
    if (auto* m = weapons_.get())
        for (int s = 0; s < m->slotCount(); ++s)
            if (auto* w = m->slot(s))
                w->onShotResult.connect([self](shooter::Weapon&, const shooter::Weapon::ShotResult& r) {
                    auto* report = self.get();
                    if (!report || report->ended_) return;
                    ++report->figures_.shots;
                    if (r.hitCharacter) ++report->figures_.hits;
                    if (r.headshot) ++report->figures_.headshots;
                });
    player.onDamaged.connect([self](shooter::FirstPersonController& p, float damage) {
        auto* report = self.get();
        if (!report || report->ended_ || damage <= 0.0f) return;
        BattleFigures& f = report->figures_;
        f.damageTaken += damage;
        const engine::Vec3 me = p.object().worldPosition();
        engine::Vec3 towards = p.lastDamageFrom() - me;
        // Height is left out, so a shooter on a roof is judged by his distance and bearing along
        // the ground.
        towards.y = 0.0f;
        const float distance = glm::length(towards);
        if (distance > farShot) f.damageFromFar += damage;
        engine::Object* eye = nullptr;
        if (auto* m = report->weapons_.get()) eye = m->cameraObject.get();
        engine::Vec3 view = eye ? eye->forward() : p.object().forward();
        view.y = 0.0f;
        // Both lengths are checked because neither a hit from the player's own spot nor a view
        // straight up or down gives a direction. Looking along -z with the shooter at +z, the
        // product is -1, so the damage counts as from behind; exactly sideways gives 0 and does
        // not.
        if (distance > 1e-3f && glm::length(view) > 1e-3f &&
            glm::dot(towards / distance, glm::normalize(view)) < 0.0f)
            f.damageFromBehind += damage;
        auto* held = report->weapons_ ? report->weapons_->current() : nullptr;
        // Overwritten by each hit, so the value left at the end belongs to the last one.
        f.reloading = held && held->isReloading();
    });
}

void BattleReport::finish(bool died) {
    // Set first: from here on the handlers and update() return early, and the figures stay as they
    // are.
    ended_ = true;
    figures_.seconds = clock().time() - startedAt_;
    if (auto* p = player_.get()) {
        figures_.health = died ? 0.0f : std::max(p->hitPoints, 0.0f);
        figures_.maxHealth = p->maxHitPoints;
    }
    // Dry means that both the magazine and the reserve are empty. Without a weapon in that slot
    // the figure stays false.
    if (auto* m = weapons_.get())
        if (auto* primary = m->slot(m->firstWeapon))
            figures_.outOfAmmo = primary->ammoInMagazine <= 0 && primary->reserveAmmo <= 0;
    fillTexts();
}

// Fills the texts of both panels whatever the outcome; references that are not set are skipped.
// Health is rounded up, so a survivor with 0.4 left reads 1 and not 0.
void BattleReport::fillTexts() {
    const BattleFigures& f = figures_;
    auto set = [](engine::Ref<engine::ui::Text>& t, const std::string& s) {
        if (auto* text = t.get()) text->text = s;
    };
    set(timeText, minutesSeconds(f.seconds));
    set(accuracyText, std::to_string(accuracyPercent(f)) + " %");
    set(headshotsText, std::to_string(f.headshots));
    set(healthText, std::to_string(static_cast<int>(std::ceil(f.health))) + " / " +
                        std::to_string(static_cast<int>(std::lround(f.maxHealth))));
    set(progressText, std::to_string(f.kills) + " of " + std::to_string(f.total) + " enemies down");
    if (auto* bar = progressBar.get())
        bar->fillAmount = f.total > 0 ? std::clamp(static_cast<float>(f.kills) / f.total, 0.0f, 1.0f) : 0.0f;
    set(hintText, defeatHint(f));
}

void BattleReport::describe(engine::Describer& d) {
    d.field("seconds", figures_.seconds)
        .field("shots", figures_.shots)
        .field("hits", figures_.hits)
        .field("headshots", figures_.headshots)
        .field("kills", figures_.kills)
        .field("total", figures_.total)
        .field("ended", ended_);
}

}  // namespace ridgeline

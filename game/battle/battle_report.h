#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace shooter {
class FirstPersonController;
class WeaponManager;
}  // namespace shooter

namespace ridgeline {

// What one battle came to, for the end panels: how long it took, how well the player shot,
// what he had left, and on a defeat how close it was and what went wrong.
struct BattleFigures {
    double seconds = 0.0;  // from the set-up to the last kill or the death
    int shots = 0;         // trigger pulls that fired (a shotgun's pellets are one shot)
    int hits = 0;          // shots that struck a living soldier
    int headshots = 0;     // shots that struck a head
    float health = 0.0f, maxHealth = 0.0f;
    int kills = 0, total = 0;
    bool outOfAmmo = false;  // the primary weapon (the one the battle began with) was dry
    bool reloading = false;  // hit for the last time while reloading
    float damageTaken = 0.0f;
    float damageFromFar = 0.0f;     // from beyond farShot: snipers and long rifles
    float damageFromBehind = 0.0f;  // from outside the view, more than 90 degrees off
};

inline constexpr float farShot = 60.0f;

// "1:23"; "Accuracy 43 %" reads the hits of the shots; 0 shots read 0 %.
std::string minutesSeconds(double seconds);
int accuracyPercent(const BattleFigures& f);
// The one hint a defeat shows, chosen from what went wrong, the worst first.
std::string defeatHint(const BattleFigures& f);

// Watches the player through the battle and fills the end panels' figures when the fight
// ends (the last kill or the death). It sits on an object that stays active all battle.
class BattleReport : public engine::Component {
public:
    // Victory panel.
    engine::Ref<engine::ui::Text> timeText, accuracyText, headshotsText, healthText;
    // Defeat panel.
    engine::Ref<engine::ui::Text> progressText, hintText;
    engine::Ref<engine::ui::Image> progressBar;

    const BattleFigures& figures() const { return figures_; }
    bool ended() const { return ended_; }

    void update() override;
    void describe(engine::Describer& d) override;

private:
    void attach(shooter::FirstPersonController& player);
    void finish(bool died);
    void fillTexts();
    engine::Ref<shooter::FirstPersonController> player_;
    engine::Ref<shooter::WeaponManager> weapons_;
    double startedAt_ = -1.0;
    bool ended_ = false;
    BattleFigures figures_;
};

}  // namespace ridgeline

#pragma once
// The rewards screens of the menu scene: the spin wheel's panel with its reward panel, the
// offer panels for gold, cash and energy (each with a free and a video bonus), the energy
// meter of the main menu's top bar, and the two cooldown clocks behind the bonuses.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/arsenal/offer_panel.h"

namespace ridgeline {
class EnergyTimer;
class SpinWheel;
}  // namespace ridgeline

namespace ridgeline::rewards {

// StaticTime and VideoTime on `owner`, which stays active while the menu runs.
void addCooldownClocks(engine::Scene& scene, engine::Object& owner);

// The free and the video bonus of each currency, carried by components on `owner` (which
// stays active while the menu runs), as entries for any offer panel.
struct BonusEntries {
    std::vector<Offer> cash, gold, energy;
};
BonusEntries addBonuses(engine::Scene& scene, engine::Object& owner);

// The wheel's own offer panels for gold, cash and energy: hidden, over everything else on
// the canvas.
struct OfferPanels {
    engine::Object* gold = nullptr;
    engine::Object* cash = nullptr;
    engine::Object* energy = nullptr;
};
OfferPanels buildOfferPanels(engine::Scene& scene, engine::Object& canvas, const BonusEntries& bonuses);

struct WheelScreen {
    engine::Object* panel = nullptr;  // the full screen, hidden
    SpinWheel* wheel = nullptr;
    engine::ui::Button* back = nullptr;  // for the caller to bind
};
WheelScreen buildSpinWheelScreen(engine::Scene& scene, engine::Object& canvas);
// The panels the wheel opens for more gold, cash or energy (built after the wheel, so they
// draw over it).
void connectOffers(SpinWheel& wheel, const OfferPanels& offers);

// The meter in a top bar: energy with its refill countdown, and cash. `goldText` is the
// bar's existing gold counter, which the meter keeps up to date as well.
EnergyTimer& buildEnergyMeter(engine::Scene& scene, engine::Object& bar, engine::ui::Text* goldText,
                              engine::Object* energyPanel);

}  // namespace ridgeline::rewards

#pragma once
// The rewards screens of the menu scene: the spin wheel's panel with its reward panel, the
// offer panels for gold, cash and energy (each with a free and a video bonus), the energy
// meter of the main menu's top bar, and the two cooldown clocks behind the bonuses.
#include <functional>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace ridgeline {
class EnergyTimer;
class SpinWheel;
}  // namespace ridgeline

namespace ridgeline::rewards_ui {

struct OfferPanels {
    engine::Object* gold = nullptr;
    engine::Object* cash = nullptr;
    engine::Object* energy = nullptr;
};
// Hidden dialogs over everything else on the canvas.
OfferPanels buildOfferPanels(engine::Scene& scene, engine::Object& canvas);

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

// StaticTime and VideoTime on `owner`, which stays active while the menu runs.
void addCooldownClocks(engine::Scene& scene, engine::Object& owner);

}  // namespace ridgeline::rewards_ui

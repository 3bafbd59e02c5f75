#pragma once
// The spin wheel's screen: the wheel, the card with the balances and the two kinds of
// turn, the reward panel, and the wheel's own offer panels for gold, cash and energy.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/rewards/bonus_offer_screen.h"

namespace ridgeline {
class SpinWheel;
}  // namespace ridgeline

namespace ridgeline::rewards {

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

}  // namespace ridgeline::rewards

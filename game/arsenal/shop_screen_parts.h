#pragma once
// Pieces the shop and the upgrade screen share: balance counters with a button to get
// more, and the cash and energy icons beside the gold coin.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/presentation/house_style.h"

namespace ridgeline::shop_ui {

enum class Money { Cash, Gold, Energy };

// The icon of a currency filling `place`.
engine::Object& moneyIcon(engine::Scene& scene, engine::Object& parent, const engine::ui::style::Place& place,
                          Money money);

struct Counter {
    engine::ui::Text* value;
    engine::ui::Button* more;  // the "+" at its end
};
// A rounded counter with its icon, its number and a "+" button.
Counter counter(engine::Scene& scene, engine::Object& parent, const engine::ui::style::Place& place,
                Money money);

// A price: the currency's icon and the amount, centred in `place`.
engine::Object& price(engine::Scene& scene, engine::Object& parent, const engine::ui::style::Place& place,
                      Money money, int amount, const engine::Color& color);

}  // namespace ridgeline::shop_ui

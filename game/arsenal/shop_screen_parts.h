#pragma once
// Pieces the shop and the upgrade screen share: balance counters with a button to get
// more, the cash and energy icons beside the gold coin, and the cards that show weapons.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/arsenal/offer_panel.h"
#include "game/presentation/house_style.h"

namespace ridgeline::arsenal {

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

// What the panels offer when the player is short of a currency or of energy.
struct ShopOffers {
    std::vector<Offer> cash, gold, energy;
};

// What the player carries into battle, bought in packages and won on the wheel.
enum class Stock { Grenades, HealthKits };
// A counter pill without a "+": nothing sells these one at a time.
engine::ui::Text& stockCounter(engine::Scene& scene, engine::Object& parent,
                               const engine::ui::style::Place& place, Stock stock);

// A button that does nothing when pressed (too little money, a turn still resting) looks it:
// greyed with a muted label. It stays pressable, so the press still gives its click.
void showAvailable(engine::ui::Button& button, bool available, engine::ui::style::ButtonKind kind);

// The heading of a shop screen with its BACK button at the left, for the caller to bind.
engine::ui::Button& backHeader(engine::Scene& scene, engine::Object& panel, const std::string& title);

// The cash and gold counters at the right end of a shop screen's heading.
struct Balances {
    Counter cash, gold;
};
Balances balances(engine::Scene& scene, engine::Object& panel);

// An offer panel over a shop screen, noted in `offerPanels` for the menu to tell where its
// offers lead.
engine::ObjectRef addOfferPanel(engine::Scene& scene, engine::Object& panel, const OfferPanelLook& look,
                                const std::vector<Offer>& offers, std::vector<OfferPanel*>& offerPanels);

// A card that shows weapons: its heading, a small line under it if any, and the "Stage"
// its pictures stand on, made in that order.
struct StageCardLook {
    engine::ui::style::Place place;
    std::string name;
    std::string heading;
    engine::ui::style::Place headingPlace;
    float headingSize;
    engine::Color headingColor;
    struct Line {
        std::string text;
        engine::ui::style::Place place;
        std::string name;  // the object's name, which scripts may look for
    };
    std::optional<Line> line = std::nullopt;
    engine::ui::style::Place stagePlace;
};
struct StageCard {
    engine::Object& card;
    engine::ui::Text& heading;
    engine::ui::Text* line;
    engine::Object& stage;
};
StageCard stageCard(engine::Scene& scene, engine::Object& parent, const StageCardLook& look);

}  // namespace ridgeline::arsenal

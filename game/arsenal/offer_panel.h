#pragma once
// The panel a screen shows when the player is short of cash, gold or energy: what is
// missing, one row per way of getting it, and a close button.
//
// Each way is one `Offer` in the list the panel is built from, so adding an offer to the
// shop's panels is adding one entry where the menu scene lists them (`shopOffers` in
// game/scenes/menu_scene.cpp: the cash, gold and energy lists):
//
//   offers.push_back({.text = "Free bonus: 100 cash",
//                     .label = "CLAIM",
//                     .handler = "OfferPanel.OnFreeBonus",
//                     .take = [bonus] { if (auto* b = bonus.get()) b->claim(); }});
//
// An offer that `leaves` takes the player to another screen: the panel and the screens
// behind it close, the main menu comes back, and then `take` runs (which opens the target
// screen from the main menu, as its own button there would). `refresh`, when set, redraws
// the row every frame while the panel shows (a countdown on the button, a row that cannot
// be taken yet).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// What a built offer row is made of, for `Offer::refresh`.
struct OfferRow {
    engine::Ref<engine::ui::Text> text;   // the row's line
    engine::Ref<engine::ui::Text> label;  // the button's label
    engine::Ref<engine::ui::Button> button;
};

struct Offer {
    std::string text{};                        // says what the player gets and how
    std::string label{};                       // the button
    std::string handler{};                     // the button's name in scripts: "OfferPanel.On..."
    std::function<void()> take{};              // what the button does
    bool leaves = false;                       // `take` opens another screen
    std::function<void(OfferRow&)> refresh{};  // optional, every frame while shown
};

class OfferPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> title, message;
    std::vector<Offer> offers;
    std::vector<OfferRow> rows;  // row i shows offer i
    // Closed when an offer leaves for another screen, and shown before it runs.
    std::vector<engine::ObjectRef> leaveFrom, leaveTo;
    engine::ObjectRef cam;
    std::string clickSound = "click";

    void start() override;
    // Rows are right from the frame the panel opens in.
    void enabled() override { update(); }
    void update() override;
    void describe(engine::Describer& d) override;

    void OnClose();
    // Runs offer `index` as its button does; an index outside the list does nothing.
    void take(std::size_t index);
};

struct OfferPanelLook {
    std::string name;     // of the panel's object
    std::string title;    // "NOT ENOUGH GOLD"
    std::string message;  // what is missing, one or two lines
};

// Builds the panel (hidden) over `parent`, one row per offer.
OfferPanel& buildOfferPanel(engine::Scene& scene, engine::Object& parent, const OfferPanelLook& look,
                            std::vector<Offer> offers);

}  // namespace ridgeline

/*
 * Builds a dialog with one row per offer and runs the offer whose button is pressed.
 * buildOfferPanel() makes the widgets, fills `rows` and `offers` in the same order and leaves the
 * panel hidden. While it shows, update() hands each row to its offer's refresh function, and each
 * button calls take() with its index. Index i must therefore mean the same offer in both lists.
 */
#include "game/arsenal/offer_panel.h"

#include "game/presentation/house_style.h"
#include "game/presentation/menu_click.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

namespace palette = style::palette;
using engine::Object;
using engine::ui::Align;
using engine::ui::Text;

void OfferPanel::start() {
    // A camera assigned beforehand is kept; the tag lookup only fills an empty reference.
    if (!cam) cam = scene().findObjectWithTag("MainCamera");
}

void OfferPanel::update() {
    // Stops at the shorter list, because `offers` can be replaced after building while the rows
    // stay as built.
    for (std::size_t i = 0; i < offers.size() && i < rows.size(); ++i)
        if (offers[i].refresh) offers[i].refresh(rows[i]);
}

void OfferPanel::OnClose() {
    playMenuClick(cam, clickSound);
    object().setActive(false);
}

void OfferPanel::take(std::size_t index) {
    if (index >= offers.size()) return;
    // A copy: the offer may rebuild this panel's list while it runs.
    const Offer offer = offers[index];
    if (offer.leaves) {
        object().setActive(false);
        // Closing comes before opening, so an object in both lists ends up active.
        for (const auto& o : leaveFrom) engine::setActive(o, false);
        for (const auto& o : leaveTo) engine::setActive(o, true);
    }
    // An empty std::function throws when called, so an offer without an action ends here.
    if (offer.take) offer.take();
}

void OfferPanel::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(title))
        .field(ENGINE_NAMED(message))
        .field(ENGINE_NAMED(leaveFrom))
        .field(ENGINE_NAMED(leaveTo));
    // The rows' texts are listed under "offers"; the offers themselves hold functions and are not
    // described.
    std::vector<engine::Ref<engine::ui::Text>> texts;
    for (const OfferRow& r : rows) texts.push_back(r.text);
    d.field("offers", texts);
}

OfferPanel& buildOfferPanel(engine::Scene& scene, Object& parent, const OfferPanelLook& look,
                            std::vector<Offer> offers) {
    constexpr float width = 680.0f, rowHeight = 92.0f, head = 196.0f, foot = 112.0f;
    // Three offers give 196 + 3 * 92 + 112 = 584.
    const float height = head + rowHeight * static_cast<float>(offers.size()) + foot;

    Object& root = style::node(scene, parent, look.name, style::Place::filling());
    style::backdrop(scene, root, 0.65f);
    OfferPanel& panel = root.addComponent<OfferPanel>();
    Object& dialog =
        style::panel(scene, root, presentation::at({0.5f, 0.5f}, {0, 0}, {width, height}, {0.5f, 0.5f}),
                     "Dialog")
            .object();
    panel.title = &style::title(scene, dialog, look.title,
                                presentation::at({0.5f, 0.0f}, {0, 56}, {width - 60, 56}, {0.5f, 0.5f}));
    Text& message = style::text(scene, dialog, look.message,
                                presentation::at({0.5f, 0.0f}, {0, 96}, {width - 80, 80}, {0.5f, 0.0f}),
                                style::font::body, palette::text, Align::Center);
    panel.message = &message;

    // The buttons hold this reference instead of a bare pointer, so a click after the panel is
    // gone finds nothing and does nothing.
    engine::Ref<OfferPanel> self(&panel);
    for (std::size_t i = 0; i < offers.size(); ++i) {
        // The second row starts at 196 + 92 = 288. Rows are 80 high, which leaves a gap of 12.
        const float y = head + rowHeight * static_cast<float>(i);
        Object& row =
            style::node(scene, dialog, "Offer" + std::to_string(i + 1),
                        presentation::at({0.0f, 0.0f}, {30, y}, {width - 60, rowHeight - 12}, {0.0f, 0.0f}));
        engine::ui::Image& well = row.addComponent<engine::ui::Image>();
        well.color = palette::slateLight;
        well.cornerRadius = style::spacing::corner;
        well.raycastTarget = false;
        Text& text = style::text(scene, row, offers[i].text,
                                 presentation::at({0.0f, 0.5f}, {22, 0}, {width - 320, 70}, {0.0f, 0.5f}),
                                 20.0f, palette::text, Align::Start);
        engine::ui::Button& button = style::button(
            scene, row, offers[i].label, presentation::at({1.0f, 0.5f}, {-14, 0}, {200, 56}, {1.0f, 0.5f}),
            style::ButtonKind::Accent);
        button.handler = offers[i].handler;
        // Captures the index, not the offer, so a click runs whatever offer stands at that
        // position by then.
        button.onClick = [self, i] {
            if (OfferPanel* p = self.get()) p->take(i);
        };
        Object* label = button.object().findChild("Label");
        // The label may be null when the button has no "Label" child, so a refresh function has to
        // allow for it.
        panel.rows.push_back({&text, label ? label->getComponent<Text>() : nullptr, &button});
    }
    // Moved only after the loop, which still reads the texts, labels and handlers.
    panel.offers = std::move(offers);

    style::button(scene, dialog, "CLOSE", presentation::at({0.5f, 1.0f}, {0, -32}, {220, 60}, {0.5f, 1.0f}),
                  style::ButtonKind::Secondary)
        .bind(panel, ENGINE_HANDLER(OfferPanel, OnClose));
    root.setActive(false);
    return panel;
}

}  // namespace ridgeline

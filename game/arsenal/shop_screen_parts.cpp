/*
 * Builds the widgets shared by the shop screens: icons, balance and stock pills, prices, headers
 * and stage cards. Icons are layered rounded rectangles made by part(), each placed by fractions
 * of the icon's box, so they scale with the given Place. Larger pieces build on smaller ones:
 * balances() calls counter(), which calls moneyIcon(). No state is kept here; the functions add
 * objects to the scene and hand back what the caller has to fill or connect.
 */
#include "game/arsenal/shop_screen_parts.h"

#include "game/presentation/menu_widgets.h"

namespace ridgeline::arsenal {

namespace palette = style::palette;
using engine::Color;
using engine::Object;
using engine::ui::Align;
using style::Place;

namespace {

// The corners are fractions of the parent, with y running down from the top: 0.12, 0.20 to 0.88,
// 1.0 in a 100 by 100 box covers x 12 to 88 and y 20 to 100. The radius is an absolute size, which
// is why callers multiply it by the icon's height.
engine::ui::Image& part(engine::Scene& scene, Object& parent, float x0, float y0, float x1, float y1,
                        const Color& color, float radius) {
    Object& o = scene.createObject("Part", &parent);
    auto& r = o.addComponent<engine::ui::Rect>();
    r.anchorMin = {x0, y0};
    r.anchorMax = {x1, y1};
    auto& img = o.addComponent<engine::ui::Image>();
    img.color = color;
    img.cornerRadius = radius;
    // Lets the pointer through to whatever lies behind, such as a button carrying the icon.
    img.raycastTarget = false;
    return img;
}

const Color cashGreen{0.333f, 0.600f, 0.353f, 1.0f};
const Color cashLight{0.545f, 0.780f, 0.541f, 1.0f};
const Color energyBlue{0.353f, 0.706f, 0.894f, 1.0f};
const Color grenadeGreen{0.290f, 0.373f, 0.200f, 1.0f};
const Color grenadeDark{0.169f, 0.208f, 0.118f, 1.0f};
const Color kitRed{0.780f, 0.200f, 0.173f, 1.0f};
const Color kitWhite{0.937f, 0.918f, 0.859f, 1.0f};

void stockIcon(engine::Scene& scene, Object& parent, const Place& place, Stock stock) {
    Object& icon =
        style::node(scene, parent, stock == Stock::Grenades ? "GrenadeIcon" : "HealthKitIcon", place);
    // Radii follow the height alone while the parts stretch both ways, so the shapes come out as
    // intended only in a square place.
    const float s = place.size.y;
    if (stock == Stock::Grenades) {  // a round body with its lever and pin ring on top
        part(scene, icon, 0.38f, 0.0f, 0.62f, 0.26f, palette::khakiDark, s * 0.04f);
        part(scene, icon, 0.58f, 0.04f, 0.86f, 0.28f, palette::khakiDark, s * 0.12f);
        // The dark body goes in first and the lighter one, inset by 0.06 on each side, over it;
        // the rim left showing is the outline. At a height of 50 the radii are 19 and 16.
        part(scene, icon, 0.12f, 0.20f, 0.88f, 1.0f, grenadeDark, s * 0.38f);
        part(scene, icon, 0.18f, 0.26f, 0.82f, 0.94f, grenadeGreen, s * 0.32f);
        part(scene, icon, 0.26f, 0.56f, 0.74f, 0.62f, grenadeDark, 0.0f);
    } else {  // a white case with a red cross
        part(scene, icon, 0.0f, 0.12f, 1.0f, 0.92f, kitRed, s * 0.12f);
        // Inset by 0.06 on each side, so the red beneath remains as a border.
        part(scene, icon, 0.06f, 0.18f, 0.94f, 0.86f, kitWhite, s * 0.09f);
        // Both bars of the cross are 0.16 thick and centred on 0.5, 0.52, the middle of the case.
        // Move one and the other has to follow.
        part(scene, icon, 0.42f, 0.26f, 0.58f, 0.78f, kitRed, 0.0f);
        part(scene, icon, 0.26f, 0.44f, 0.74f, 0.60f, kitRed, 0.0f);
    }
}

}  // namespace

Object& moneyIcon(engine::Scene& scene, Object& parent, const Place& place, Money money) {
    Object& icon = style::node(scene, parent,
                               money == Money::Cash   ? "CashIcon"
                               : money == Money::Gold ? "GoldIcon"
                                                      : "EnergyIcon",
                               place);
    const float s = place.size.y;
    switch (money) {
        case Money::Gold:  // a coin, ringed so that it shows on amber buttons too
            // Each radius is half the side of its square: 0.5 for 1.0, 0.41 for 0.82 and 0.25 for
            // 0.5. In a square place that makes three concentric circles.
            part(scene, icon, 0.0f, 0.0f, 1.0f, 1.0f, Color(0.47f, 0.29f, 0.06f, 1.0f), s * 0.5f);
            part(scene, icon, 0.09f, 0.09f, 0.91f, 0.91f, palette::accent, s * 0.41f);
            part(scene, icon, 0.25f, 0.25f, 0.75f, 0.75f, palette::accentLight, s * 0.25f);
            break;
        case Money::Cash:  // a banknote
            part(scene, icon, 0.0f, 0.18f, 1.0f, 0.82f, cashGreen, s * 0.08f);
            part(scene, icon, 0.08f, 0.28f, 0.92f, 0.72f, cashLight, s * 0.05f);
            part(scene, icon, 0.36f, 0.30f, 0.64f, 0.70f, cashGreen, s * 0.2f);
            break;
        case Money::Energy:  // a charged cell
            // The shell comes first, then the cap overlapping its top edge, then a dark hollow and
            // two charge bars inside it. The bars end at 0.54 and start again at 0.58, so a dark
            // strip keeps them apart.
            part(scene, icon, 0.14f, 0.10f, 0.86f, 1.0f, energyBlue, s * 0.1f);
            part(scene, icon, 0.36f, 0.0f, 0.64f, 0.12f, energyBlue, s * 0.04f);
            part(scene, icon, 0.24f, 0.22f, 0.76f, 0.90f, palette::slate, s * 0.06f);
            part(scene, icon, 0.30f, 0.58f, 0.70f, 0.84f, energyBlue, s * 0.03f);
            part(scene, icon, 0.30f, 0.30f, 0.70f, 0.54f, energyBlue, s * 0.03f);
            break;
    }
    return icon;
}

Counter counter(engine::Scene& scene, Object& parent, const Place& place, Money money) {
    Object& pill = style::node(scene, parent, "Counter", place);
    auto& back = pill.addComponent<engine::ui::Image>();
    back.color = palette::slateLight;
    // Half the height as the radius rounds the ends into a pill.
    back.cornerRadius = place.size.y * 0.5f;
    back.raycastTarget = false;
    // A pill 56 high gets an icon of 34, which spans 12 to 46 from the left edge.
    const float c = place.size.y - 22.0f;
    moneyIcon(scene, pill, presentation::at({0.0f, 0.5f}, {12.0f, 0.0f}, {c, c}, {0.0f, 0.5f}), money);
    // The value is kept clear of the icon on the left and the plus button on the right. At a
    // height of 56 the margins are 48 and 52, while icon and button take up 46 and 50.
    engine::ui::Text& t = presentation::fittedValue(
        scene, pill, place.size.x, c + 14.0f, place.size.y - 4.0f, style::font::body * 1.1f,
        money == Money::Gold ? palette::accentLight : palette::text, Align::Center, "Value");
    const float plus = place.size.y - 12.0f;
    engine::ui::Button& more = style::button(
        scene, pill, "+", presentation::at({1.0f, 0.5f}, {-6.0f, 0.0f}, {plus, plus}, {1.0f, 0.5f}),
        style::ButtonKind::Accent, style::font::large);
    // The text has no value yet and the button no action; the caller sets both through these
    // pointers, which refer to components of scene objects.
    return {&t, &more};
}

engine::ui::Text& stockCounter(engine::Scene& scene, Object& parent, const Place& place, Stock stock) {
    Object& pill = style::node(scene, parent, stock == Stock::Grenades ? "Grenades" : "HealthKits", place);
    auto& back = pill.addComponent<engine::ui::Image>();
    back.color = palette::slateLight;
    back.cornerRadius = place.size.y * 0.5f;
    back.raycastTarget = false;
    // At a height of 56 the icon is 38 wide and ends at 52, and the value's margin is 58. With no
    // plus button here, 14 is enough on the right.
    const float c = place.size.y - 18.0f;
    stockIcon(scene, pill, presentation::at({0.0f, 0.5f}, {14.0f, 0.0f}, {c, c}, {0.0f, 0.5f}), stock);
    engine::ui::Text& t =
        presentation::fittedValue(scene, pill, place.size.x, c + 20.0f, 14.0f, style::font::body * 1.1f,
                                  palette::text, Align::Center, "Value");
    return t;
}

// Changes colours only. The button is not disabled, so its click action still has to check whether
// the purchase is possible.
void showAvailable(engine::ui::Button& button, bool available, style::ButtonKind kind) {
    const engine::ui::style::Theme& th = engine::ui::style::theme(button.scene());
    // Starts from the theme on every call rather than from the button's present colours, so a
    // button greyed out earlier gets its normal look back.
    engine::ui::ControlColors colors = engine::ui::style::buttonColors(th, kind);
    // One colour for all three states, so an unavailable button does not react visibly to hovering
    // or pressing.
    if (!available) colors.normal = colors.hover = colors.pressed = th.disabled;
    button.colors = colors;
    if (Object* label = button.object().findChild("Label"))
        if (auto* t = label->getComponent<engine::ui::Text>())
            t->color = !available                          ? palette::textMuted
                       : kind == style::ButtonKind::Accent ? th.textOnAccent
                                                           : th.text;
}

Object& price(engine::Scene& scene, Object& parent, const Place& place, Money money, int amount,
              const Color& color) {
    Object& row = style::node(scene, parent, "Price", place);
    const float h = place.size.y;
    const std::string digits = std::to_string(amount);
    // Centre icon and number together: digits of the bold face run about 0.6 of its size.
    const float textWidth = static_cast<float>(digits.size()) * h * 0.62f * 0.8f;
    const float total = h * 0.8f + 8.0f + textWidth;
    // For 1250 in a place 200 by 40 the text is taken as 4 * 40 * 0.62 * 0.8 = 79.36 wide and the
    // total as 32 + 8 + 79.36 = 119.36, so the icon starts at 40.32. A total wider than the place
    // makes x0 negative and the row sticks out equally on both sides.
    const float x0 = (place.size.x - total) * 0.5f;
    moneyIcon(scene, row, presentation::at({0.0f, 0.5f}, {x0, 0.0f}, {h * 0.8f, h * 0.8f}, {0.0f, 0.5f}),
              money);
    engine::ui::Text& t = style::text(
        scene, row, digits,
        presentation::at({0.0f, 0.5f}, {x0 + h * 0.8f + 8.0f, 0.0f}, {textWidth + 20.0f, h}, {0.0f, 0.5f}),
        h * 0.8f, color, Align::Start, true);
    // The width is only an estimate; the extra 20 and the lack of wrapping keep a slightly wider
    // number on one line.
    t.wrap = false;
    return row;
}

// The returned button has no action yet; the caller connects it.
engine::ui::Button& backHeader(engine::Scene& scene, Object& panel, const std::string& title) {
    presentation::screenHeader(scene, panel, title);
    return style::button(scene, panel, "BACK", presentation::topLeft({40, 28}, {170, 56}),
                         style::ButtonKind::Secondary);
}

Balances balances(engine::Scene& scene, Object& panel) {
    Balances b;
    b.cash = counter(scene, panel, presentation::at({1.0f, 0.0f}, {-236, 28}, {184, 56}, {1.0f, 0.0f}),
                     Money::Cash);
    // Both pills hang from the top right corner. Gold covers 40 to 224 from the right edge and
    // cash starts at 236, leaving a gap of 12; a change of width has to be carried into the cash
    // offset.
    b.gold = counter(scene, panel, presentation::at({1.0f, 0.0f}, {-40, 28}, {184, 56}, {1.0f, 0.0f}),
                     Money::Gold);
    return b;
}

engine::ObjectRef addOfferPanel(engine::Scene& scene, Object& panel, const OfferPanelLook& look,
                                const std::vector<Offer>& offers, std::vector<OfferPanel*>& offerPanels) {
    // The panel takes its own copy of the offers, so the caller's list can serve again.
    OfferPanel& p = buildOfferPanel(scene, panel, look, offers);
    // The list receives a plain pointer, which is good only as long as the panel's object exists.
    offerPanels.push_back(&p);
    return &p.object();
}

StageCard stageCard(engine::Scene& scene, Object& parent, const StageCardLook& look) {
    using engine::ui::Text;
    Object& card = style::panel(scene, parent, look.place, look.name).object();
    Text& heading = style::text(scene, card, look.heading, look.headingPlace, look.headingSize,
                                look.headingColor, Align::Start, true);
    heading.wrap = false;
    // Stays null when the look has no extra line, so users of the card must test it.
    Text* line = nullptr;
    if (look.line) {
        line = &style::text(scene, card, look.line->text, look.line->place, style::font::small,
                            palette::accent, Align::Start, true);
        line->wrap = false;
        line->object().setName(look.line->name);
    }
    // The stage is created as a plain shape, and its object is returned for the caller to fill.
    engine::ui::Image& stage =
        presentation::shape(scene, card, look.stagePlace, presentation::stageColor, 8.0f, "Stage");
    return {card, heading, line, stage.object()};
}

}  // namespace ridgeline::arsenal

/*
 * Builds the spin wheel's screen and wires it to the SpinWheel component that runs it.
 * buildSpinWheelScreen() stacks the stand, the turning disc, the hub, the pointer, the card and
 * the reward panel in that order, because later pieces draw over earlier ones. The helpers fill
 * the wheel's reference fields with the texts and pictures they create, and bind the buttons to
 * its handlers. The offer panels are made separately by buildOfferPanels() and handed to the wheel
 * by connectOffers().
 */
#include "game/rewards/spin_wheel_screen.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"
#include "game/rewards/balance_counter.h"
#include "game/rewards/confetti.h"
#include "game/rewards/free_spin_look.h"
#include "game/rewards/prize_pictures.h"
#include "game/rewards/spin_wheel.h"
#include "game/rewards/wheel_face.h"

namespace ridgeline::rewards {

using engine::Color;
using engine::Object;
using engine::Scene;
using engine::Vec2;
using engine::ui::Align;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
namespace palette = style::palette;
using presentation::at;
using presentation::shape;
using presentation::topLeft;
using style::ButtonKind;
using style::Place;

namespace {

// Sector colours by what the sector pays.
Color sectorColor(int code) {
    // The Energy case leaves the switch for the blue below, which is also what codes outside 1 to
    // 8 get, as lookForCode() answers Energy for them.
    switch (lookForCode(code)) {
        case PrizeLook::Cash:
            return {0.20f, 0.50f, 0.27f, 1.0f};
        case PrizeLook::Gold:
            return {0.86f, 0.58f, 0.14f, 1.0f};
        case PrizeLook::Grenade:
            return {0.66f, 0.20f, 0.16f, 1.0f};
        case PrizeLook::Energy:
            break;
    }
    return {0.18f, 0.40f, 0.68f, 1.0f};
}

// A round piece of the wheel: where its centre sits, its diameter and colour.
struct Disc {
    // Measured from the anchor its user picks: the parent's centre for rings and hub, the top
    // middle for the pointer's cap. Positive y goes down.
    Vec2 offset;
    float size;
    Color color;
    const char* name;
};

// The corner radius is half the shorter side, which turns a square place into a full circle.
Image& circle(Scene& scene, Object& parent, const Place& place, const Color& c, const std::string& name) {
    return shape(scene, parent, place, c, std::min(place.size.x, place.size.y) * 0.5f, name);
}

// A pointer hanging over the top of the wheel, pointing down: rows narrowing to a tip.
void pointer(Scene& scene, Object& parent, Vec2 tip) {
    // The pivot is the bottom middle of the 60 by 90 box, so `tip` is where the box's lower edge
    // lands and the rest stands above it.
    Object& p = style::node(scene, parent, "Pointer", at({0.5f, 0.5f}, tip, {60, 90}, {0.5f, 1.0f}));
    const Color red(0.80f, 0.16f, 0.12f, 1.0f), dark(0.45f, 0.08f, 0.06f, 1.0f);
    const int rows = 27;
    for (int i = 0; i < rows; ++i) {
        // The dark layer narrows from 48 units at the first row to about 3.7 at the last, with 6
        // more for the outline. Its 27 rows of 2 units start at 32 and end at 86, just inside the
        // box.
        const float w = 46.0f * (1.0f - static_cast<float>(i) / rows) + 2.0f;
        shape(scene, p, at({0.5f, 0.0f}, {0, 32.0f + 2.0f * i}, {w + 6.0f, 2.0f}, {0.5f, 0.0f}), dark, 0.0f,
              "Edge");
    }
    // The red layer stops two rows early: at i = 24 its width is about 1.1, but at i = 25 it would
    // be about -0.6. The rows left out form the dark tip.
    for (int i = 0; i < rows - 2; ++i) {
        const float w = 46.0f * (1.0f - static_cast<float>(i) / rows) - 4.0f;
        shape(scene, p, at({0.5f, 0.0f}, {0, 32.0f + 2.0f * i}, {w, 2.0f}, {0.5f, 0.0f}), red, 0.0f, "Row");
    }
    // The cap covers the flat top of the rows, so it has to be drawn after them.
    const Disc caps[] = {{{0, 0}, 50, dark, "Cap"},
                         {{0, 4}, 42, red, "CapFace"},
                         {{-7, 11}, 12, Color(1.0f, 0.7f, 0.6f, 0.9f), "Shine"}};
    for (const Disc& cap : caps)
        circle(scene, p, at({0.5f, 0.0f}, cap.offset, {cap.size, cap.size}, {0.5f, 0.0f}), cap.color,
               cap.name);
}

// The turning disc's size; the rim and the bulbs are sized from it.
constexpr float discSize = 470.0f;

// The stand's rings under the disc, back to front, then the hub over it.
const Disc rims[] = {{{0, 12}, discSize + 76, Color(0.0f, 0.0f, 0.0f, 0.35f), "Shadow"},
                     {{0, 0}, discSize + 76, Color(0.42f, 0.27f, 0.10f, 1.0f), "Rim"},
                     {{0, 0}, discSize + 60, Color(0.93f, 0.68f, 0.26f, 1.0f), "RimFace"},
                     {{0, 0}, discSize + 12, Color(0.30f, 0.19f, 0.07f, 1.0f), "RimInner"}};
// Kept apart from the rims because the turning disc is built between the two. The 96 and 80
// diameters leave a dark edge 8 units wide.
const Disc hub[] = {{{0, 0}, 96, Color(0.42f, 0.27f, 0.10f, 1.0f), "Hub"},
                    {{0, 0}, 80, Color(0.96f, 0.72f, 0.28f, 1.0f), "HubFace"},
                    {{-12, -12}, 22, Color(1.0f, 0.93f, 0.75f, 0.8f), "HubShine"}};

// Draws in array order, so each disc covers those listed before it.
void centredDiscs(Scene& scene, Object& parent, const Disc* discs, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Disc& d = discs[i];
        circle(scene, parent, at({0.5f, 0.5f}, d.offset, {d.size, d.size}), d.color, d.name);
    }
}

// The rim and its ring of bulbs, lit in two alternating colours.
Object& wheelStand(Scene& scene, Object& panel) {
    // The 600 unit box leaves room for the widest ring, 470 + 76 = 546, and for its shadow 12
    // units lower.
    Object& stand = style::node(scene, panel, "WheelStand", at({0.0f, 0.5f}, {380, 48}, {600, 600}));
    centredDiscs(scene, stand, rims, std::size(rims));
    // An even count keeps the two colours alternating where the ring closes; an odd one would put
    // two alike side by side.
    const int bulbs = 20;
    for (int i = 0; i < bulbs; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / bulbs;
        // 235 + 17 = 252, close to the middle of the bright band, which runs from radius 241 to
        // 265.
        const float r = discSize * 0.5f + 17.0f;
        // Bulb 0 sits at the top and the rest follow clockwise, 18 degrees apart: bulb 5 is at
        // (252, 0), directly to the right.
        circle(scene, stand, at({0.5f, 0.5f}, {r * std::sin(a), -r * std::cos(a)}, {14, 14}),
               i % 2 ? Color(1.0f, 0.95f, 0.80f, 1.0f) : Color(1.0f, 0.55f, 0.20f, 1.0f), "Bulb");
    }
    return stand;
}

// The disc that turns: a wedge per sector (and one spare for the face to close the circle),
// and over them each sector's prize with its amount.
SpinWheel& wheelDisc(Scene& scene, Object& stand) {
    const float d = discSize;
    Object& disc = style::node(scene, stand, "Wheel", at({0.5f, 0.5f}, {0, 0}, {d, d}));
    // Added to the disc itself because SpinWheel turns the object it sits on; the wedges and
    // labels are its children and turn along.
    SpinWheel& wheel = disc.addComponent<SpinWheel>();
    WheelFace& face = disc.addComponent<WheelFace>();
    face.wheel = &wheel;
    face.labelRadius = d * 0.33f;
    // The `<=` makes the spare: eight prizes give nine wedges, all the same full-size circle at
    // this point.
    for (std::size_t i = 0; i <= wheel.prize.size(); ++i)
        face.wedges.emplace_back(
            &circle(scene, disc, at({0.5f, 0.5f}, {0, 0}, {d, d}), Color(1.0f), "Wedge"));
    // A lighter ring inside the sectors gives the wheel some depth.
    circle(scene, disc, at({0.5f, 0.5f}, {0, 0}, {d * 0.28f, d * 0.28f}), Color(0.0f, 0.0f, 0.0f, 0.18f),
           "Inner");
    // Colours and labels are added in the order of wheel.prize, so index k means the same sector
    // in all three lists. The pictures and amounts are read from the codes once, here, so the list
    // must hold its final codes by now.
    for (int code : wheel.prize) {
        face.sectorColors.push_back(sectorColor(code));
        // The labels are all created at the disc's centre; the face receives them together with
        // labelRadius, about 155 units.
        Object& label = style::node(scene, disc, "Sector", at({0.5f, 0.5f}, {0, 0}, {110, 120}));
        circle(scene, label, at({0.5f, 0.0f}, {0, 2}, {74, 74}, {0.5f, 0.0f}), Color(0.0f, 0.0f, 0.0f, 0.22f),
               "Well");
        prizePicture(scene, label, at({0.5f, 0.0f}, {0, 6}, {66, 66}, {0.5f, 0.0f}), lookForCode(code),
                     "Picture");
        Text& amount =
            style::text(scene, label, amountLabel(code), at({0.5f, 1.0f}, {0, 0}, {110, 36}, {0.5f, 1.0f}),
                        style::font::large, palette::text, Align::Center, true);
        amount.wrap = false;
        face.sectorLabels.emplace_back(&label);
    }
    return wheel;
}

}  // namespace

// The amounts in these texts are typed out, not read from the wheel: 200 cash on two sectors
// matches codes 3 and 7 in SpinWheel::payout(), and 5 energy matches codes 1 and 6. Change them
// together.
OfferPanels buildOfferPanels(Scene& scene, Object& canvas, const BonusEntries& bonuses) {
    OfferPanels p;
    p.gold = &buildOfferPanel(scene, canvas,
                              {"WheelGoldPanel", "MORE GOLD",
                               "Gold buys weapons and turns of the wheel. Every victory pays 200 to 700."},
                              bonuses.gold)
                  .object();
    p.cash = &buildOfferPanel(scene, canvas,
                              {"WheelCashPanel", "MORE CASH",
                               "Cash buys weapons in the shop. The wheel pays 200 on two of its sectors."},
                              bonuses.cash)
                  .object();
    p.energy = &buildOfferPanel(scene, canvas,
                                {"WheelEnergyPanel", "MORE ENERGY",
                                 "Energy refills to 40 an hour after you open the menu. The wheel pays 5."},
                                bonuses.energy)
                    .object();
    return p;
}

// Has to run before the player can use the wheel: the plus buttons open these panels, and
// OnGoldSpin() opens the gold one when the balance is too low.
void connectOffers(SpinWheel& wheel, const OfferPanels& offers) {
    wheel.goldPanel = offers.gold;
    wheel.cashPanel = offers.cash;
    wheel.energyPanel = offers.energy;
}

namespace {

// The card beside the wheel: balances, the free turn and the bought turn.
void wheelCard(Scene& scene, Object& panel, SpinWheel& wheel) {
    Image& card =
        style::panel(scene, panel, at({1.0f, 0.5f}, {-40, 52}, {540, 540}, {1.0f, 0.5f}), "WheelCard");
    Object& c = card.object();
    presentation::caption(scene, c, "YOUR BALANCE", topLeft({30, 24}, {300, 24}));
    // Two to a row: a pill a third of the card wide cannot hold a ten-digit balance.
    const float ph = 52.0f, pw = 235.0f;
    // ENGINE_HANDLER fills two of these fields at once, the member function and its name, so each
    // row below lists four items for five fields.
    struct Balance {
        PrizeLook look;
        const char* name;
        void (SpinWheel::*open)();
        const char* handler;
        engine::Ref<Text>* text;
    } balances[] = {
        {PrizeLook::Cash, "Cash", ENGINE_HANDLER(SpinWheel, OnCash), &wheel.cashCount},
        {PrizeLook::Gold, "Gold", ENGINE_HANDLER(SpinWheel, OnGold), &wheel.goldCount},
        {PrizeLook::Energy, "Energy", ENGINE_HANDLER(SpinWheel, OnEnergy), &wheel.energyCount},
    };
    for (int i = 0; i < 3; ++i) {
        const Balance& b = balances[i];
        // Columns start at 30 and 275 and rows at 52 and 112, so energy sits alone below cash. Two
        // pills and the gap take 235 + 10 + 235 = 480, the width of the rows further down.
        const Vec2 corner{30.0f + static_cast<float>(i % 2) * (pw + 10.0f),
                          52.0f + static_cast<float>(i / 2) * (ph + 8.0f)};
        // The counter's text is stored in the wheel through b.text, and refreshBalances() keeps it
        // current from then on.
        Text& t = balanceCounter(scene, c, topLeft(corner, {pw, ph}), b.look, b.name);
        *b.text = &t;
        // The button goes on the text's parent, so balanceCounter() has to return a text that has
        // one.
        plusButton(scene, *t.object().parent(), ph).bind(wheel, b.open, b.handler);
    }
    shape(scene, c, topLeft({30, 176}, {480, 2}), palette::khakiDark, 0.0f, "Rule");

    presentation::caption(scene, c, "NEXT FREE TURN IN", at({0.5f, 0.0f}, {0, 186}, {480, 24}, {0.5f, 0.0f}),
                          Align::Center);
    // The zeros are a starting value; SpinWheel::update() replaces them with the remaining wait.
    Text& time = style::text(scene, c, "00:00:00", at({0.5f, 0.0f}, {0, 208}, {480, 56}, {0.5f, 0.0f}),
                             style::font::heading * 1.2f, palette::accentLight, Align::Center, true);
    time.wrap = false;
    wheel.time = &time;
    Button& free = style::button(scene, c, "FREE SPIN", at({0.5f, 0.0f}, {0, 274}, {480, 72}, {0.5f, 0.0f}),
                                 ButtonKind::Accent, style::font::heading);
    // The press goes straight to Spin(), which itself refuses when no free turn is ready, so the
    // rule does not depend on how the button looks.
    free.bind(wheel, ENGINE_HANDLER(SpinWheel, Spin));
    FreeSpinLook& look = free.object().addComponent<FreeSpinLook>();
    look.wheel = &wheel;
    look.button = &free;
    if (Object* label = free.object().findChild("Label")) look.label = label->getComponent<Text>();
    // The 10 in the caption repeats SpinWheel::spinPrice, as the 12 hours in the note below repeat
    // freeTurnWait; neither follows the constant by itself.
    Button& bought =
        style::button(scene, c, "SPIN FOR 10", at({0.5f, 0.0f}, {0, 358}, {480, 64}, {0.5f, 0.0f}),
                      ButtonKind::Primary, style::font::large);
    bought.bind(wheel, ENGINE_HANDLER(SpinWheel, OnGoldSpin));
    // Pulls the label's right edge inward to make room for the coin, which sits 112 units right of
    // the button's centre.
    if (Object* label = bought.object().findChild("Label"))
        label->getComponent<engine::ui::Rect>()->offsetMax.x = -64.0f;
    presentation::coin(scene, bought.object(), at({0.5f, 0.5f}, {112, 0}, {34, 34}));  // after "10"
    style::text(scene, c, "One free turn every 12 hours. Prizes: energy, gold, cash and grenades.",
                at({0.5f, 1.0f}, {0, -24}, {480, 60}, {0.5f, 1.0f}), style::font::small, palette::textMuted);
}

// What a turn won, one picture to a prize, shown in turn by the wheel.
void prizeDialog(Scene& scene, Object& reward, SpinWheel& wheel) {
    Object& box = presentation::dialog(scene, reward, "Reward", {560, 450});
    style::title(scene, box, "YOU WON!", at({0.5f, 0.0f}, {0, 54}, {500, 60}), style::font::heading * 1.1f);
    circle(scene, box, at({0.5f, 0.0f}, {0, 100}, {200, 200}, {0.5f, 0.0f}), Color(1.0f, 0.82f, 0.36f, 0.16f),
           "Glow");
    // Each row names the wheel field that will refer to its picture. The captions repeat the
    // amounts in SpinWheel::payout(), so a changed payout needs a changed caption.
    struct Picture {
        PrizeLook look;
        const char* name;
        const char* text;
        engine::ObjectRef* field;
    } pictures[] = {{PrizeLook::Energy, "EnergyPrize", "+5 ENERGY", &wheel.energy},
                    {PrizeLook::Gold, "GoldPrize", "+5 GOLD", &wheel.gold},
                    {PrizeLook::Cash, "CashPrize", "+200 CASH", &wheel.cash},
                    {PrizeLook::Grenade, "GrenadePrize", "+1 GRENADE", &wheel.gernade}};
    for (const Picture& p : pictures) {
        // Picture and caption share a holder, so the wheel shows or hides both with one call.
        Object& holder =
            style::node(scene, box, p.name, at({0.5f, 0.0f}, {0, 110}, {300, 240}, {0.5f, 0.0f}));
        prizePicture(scene, holder, at({0.5f, 0.0f}, {0, 0}, {170, 170}, {0.5f, 0.0f}), p.look, "Picture");
        style::text(scene, holder, p.text, at({0.5f, 1.0f}, {0, 0}, {300, 50}, {0.5f, 1.0f}),
                    style::font::large, palette::accentLight, Align::Center, true)
            .wrap = false;
        // All four start hidden: showNextPrize() hides them again and then turns on the one that
        // prizeFor() returns.
        holder.setActive(false);
        *p.field = &holder;
    }
    style::button(scene, box, "COLLECT", at({0.5f, 1.0f}, {0, -30}, {260, 64}, {0.5f, 1.0f}),
                  ButtonKind::Accent, style::font::large)
        .bind(wheel, ENGINE_HANDLER(SpinWheel, OnCollect));
}

// The celebration over the reward panel.
Object& celebration(Scene& scene, Object& reward) {
    Object& particles = style::node(scene, reward, "Particles", at({0.5f, 0.5f}, {0, -40}, {10, 10}));
    Confetti& confetti = particles.addComponent<Confetti>();
    const Color colors[] = {{0.96f, 0.72f, 0.20f, 1.0f},
                            {0.90f, 0.30f, 0.22f, 1.0f},
                            {0.35f, 0.70f, 0.38f, 1.0f},
                            {0.30f, 0.55f, 0.90f, 1.0f},
                            {1.0f, 0.95f, 0.85f, 1.0f}};
    for (int i = 0; i < 60; ++i) {
        // Every third piece is a 9 unit square whose 4.5 radius makes it a dot; the others are 14
        // by 8 strips. As 3 and 5 share no factor, each of the five colours gets both shapes: 4
        // dots and 8 strips.
        const Vec2 size = i % 3 ? Vec2{14, 8} : Vec2{9, 9};
        Image& piece = shape(scene, particles, at({0.5f, 0.5f}, {0, 0}, size), colors[i % 5],
                             i % 3 ? 2.0f : 4.5f, "Piece");
        // The pieces all start at the centre; Confetti gets their Rects, not the images.
        confetti.pieces.emplace_back(piece.object().getComponent<engine::ui::Rect>());
    }
    return particles;
}

}  // namespace

// The returned back button is left unbound, and the wheel's offer panels stay empty until
// connectOffers() is called.
WheelScreen buildSpinWheelScreen(Scene& scene, Object& canvas) {
    WheelScreen out;
    Object& panel = presentation::screen(scene, canvas, "SpinWheelPanel", false);
    out.panel = &panel;
    presentation::screenHeader(scene, panel, "SPIN WHEEL");
    out.back = &style::button(scene, panel, "BACK", topLeft({40, 28}, {170, 56}), ButtonKind::Secondary);

    Object& stand = wheelStand(scene, panel);
    SpinWheel& wheel = wheelDisc(scene, stand);
    out.wheel = &wheel;
    // The panel may stay closed all session: a turn an earlier run never paid is paid as the
    // menu opens, so its balances are whole from the first frame.
    SpinWheel::settleOwedTurns(scene.engine().settings());
    // The hub and the pointer belong to the stand, not to the disc, so they stay still while the
    // wheel turns. Built after the disc, they also cover its centre and its top edge.
    centredDiscs(scene, stand, hub, std::size(hub));
    // The pointer's box ends at -235 + 34 = -201, so it reaches 34 units into the disc from the
    // top.
    pointer(scene, stand, {0, -discSize * 0.5f + 34.0f});
    wheelCard(scene, panel, wheel);

    // Fills the panel and comes after the card, so the prize dialog lies over the wheel and its
    // buttons.
    Object& reward = style::node(scene, panel, "RewardPanel", Place::filling());
    prizeDialog(scene, reward, wheel);
    Object& particles = celebration(scene, reward);
    // Switched off separately from the reward panel, so that showing a prize does not start the
    // confetti; OnCollect() turns it on.
    particles.setActive(false);
    reward.setActive(false);
    wheel.rewardPanel = &reward;
    wheel.particles = &particles;
    return out;
}

}  // namespace ridgeline::rewards

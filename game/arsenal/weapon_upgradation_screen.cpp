// The upgrade screen: the shown weapon large with its name, class, arrows and equip; four
// stat rows with bars and rates; the price of the selected stat's next step and the
// upgrade button; the effect of a bought step and the offer panels.
#include "game/arsenal/weapon_upgradation_screen.h"

#include "game/arsenal/battle_loadout.h"
#include "game/arsenal/shop_screen_parts.h"
#include "game/arsenal/shop_weapon_pictures.h"
#include "game/arsenal/shop_weapons.h"
#include "game/arsenal/weapon_selection.h"
#include "game/arsenal/weapon_upgradation.h"
#include "game/presentation/celebration_burst.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

using namespace presentation;
namespace palette = style::palette;
using arsenal::Money;
using engine::ObjectRef;
using engine::ui::Align;
using style::ButtonKind;

namespace {

// Holds pointers to members of WeaponUpgradation, so a single function can build a row and store
// its widgets in the right fields. The pressed and can entries name objects to switch on and off;
// bar and rate name widgets whose content changes.
struct StatRow {
    const char* label;
    void (WeaponUpgradation::*select)();
    const char* handler;
    ObjectRef WeaponUpgradation::*pressed;
    ObjectRef WeaponUpgradation::*can;
    engine::Ref<Image> WeaponUpgradation::*bar;
    engine::Ref<Text> WeaponUpgradation::*rate;
};

// Table order is the order of the rows from top to bottom. Each entry has to name the handler and
// the four fields of the same stat, or a press would select one stat while the row displayed
// another. ENGINE_HANDLER supplies both the select and handler members.
const StatRow statRows[] = {
    {"DAMAGE", ENGINE_HANDLER(WeaponUpgradation, OnDamage), &WeaponUpgradation::damageP,
     &WeaponUpgradation::canDamage, &WeaponUpgradation::damageBar, &WeaponUpgradation::damageRate},
    {"BURST", ENGINE_HANDLER(WeaponUpgradation, OnBurst), &WeaponUpgradation::burstP,
     &WeaponUpgradation::canBurst, &WeaponUpgradation::burstBar, &WeaponUpgradation::burstRate},
    {"MAGAZINE", ENGINE_HANDLER(WeaponUpgradation, OnBullets), &WeaponUpgradation::bulletsP,
     &WeaponUpgradation::canBullets, &WeaponUpgradation::bulletsBar, &WeaponUpgradation::bulletsRate},
    {"RANGE", ENGINE_HANDLER(WeaponUpgradation, OnRange), &WeaponUpgradation::rangeP,
     &WeaponUpgradation::canRange, &WeaponUpgradation::rangeBar, &WeaponUpgradation::rangeRate},
};

// A stat row is its selection button: its name, its bar, "3/5", and the mark that a step
// is left to buy. The pressed look frames the selected row.
void statRow(Scene& scene, Object& card, WeaponUpgradation& up, const StatRow& row, float y) {
    // Across the 544 wide row the track runs from 190 to 426, the rate from 436 to 500 and the
    // mark from 502 to 532, so widening one part means moving its neighbours.
    Object& o = style::node(scene, card, std::string("Stat ") + row.label, topLeft({28, y}, {544, 64}));
    Image& face = o.addComponent<Image>();
    face.color = engine::Color(1.0f);
    face.cornerRadius = style::spacing::buttonCorner;
    Button& button = o.addComponent<Button>();
    button.colors = style::buttonColors(ButtonKind::Secondary);
    button.bind(up, row.select, row.handler);

    Text& label = style::text(scene, o, row.label, topLeft({20, 0}, {170, 64}), style::font::body,
                              palette::text, Align::Start, true);
    label.wrap = false;
    Image& track = shape(scene, o, topLeft({190, 25}, {236, 14}), palette::slate, 7.0f, "Track");
    // The fill is a child of the track and covers it, so fillAmount alone decides how much of the
    // track is coloured. It starts at 0 until setFill() writes the level.
    Image& fill = shape(scene, track.object(), Place::filling(), palette::accent, 7.0f, "Fill");
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    // Member access binds tighter than .*, so row.bar is read first and then picks the field of
    // the component to assign.
    up.*row.bar = &fill;
    Text& rate = style::text(scene, o, "0/5", topLeft({436, 0}, {64, 64}), style::font::body,
                             palette::accentLight, Align::Center, true);
    rate.wrap = false;
    up.*row.rate = &rate;
    // Hangs from the middle of the row's right edge, 12 inside it; a radius of 15 on a 30 square
    // makes it a disc.
    Image& can = shape(scene, o, at({1.0f, 0.5f}, {-12, 0}, {30, 30}, {1.0f, 0.5f}), palette::olive, 15.0f,
                       "CanUpgrade");
    Text& plus = style::text(scene, can.object(), "+", Place::filling(), style::font::body, palette::text,
                             Align::Center, true);
    plus.wrap = false;
    // Stores the disc's object, which has the plus as its child, so one switch handles both.
    up.*row.can = &can.object();
    Object& pressed = frame(scene, o, "Pressed", palette::accent, 3.0f);
    // Rows are built unselected; the builder turns on the damage row's frame afterwards, and
    // select() moves it from then on.
    pressed.setActive(false);
    up.*row.pressed = &pressed;
}

}  // namespace

// Adds the component to the panel itself and fills its references as the widgets are made. The
// texts start empty or with placeholders, because refresh() writes them from settings. The main
// camera is looked up in start(), but weaponBuyPanel is not assigned here, so the caller must set
// it for OnBack() to have a screen to show.
WeaponUpgradation& buildWeaponUpgrades(Scene& scene, Object& canvas, const arsenal::ShopOffers& offers,
                                       std::vector<OfferPanel*>& offerPanels) {
    Object& panel = screen(scene, canvas, "WeaponUpgrade", false);
    WeaponUpgradation& up = panel.addComponent<WeaponUpgradation>();
    up.weaponUpPanel = &panel;

    arsenal::backHeader(scene, panel, "UPGRADES").bind(up, ENGINE_HANDLER(WeaponUpgradation, OnBack));
    const arsenal::Balances money = arsenal::balances(scene, panel);
    const arsenal::Counter& cash = money.cash;
    // The button beside each balance opens the same offer panel that OnUpgrade() opens when that
    // currency runs short.
    cash.more->bind(up, ENGINE_HANDLER(WeaponUpgradation, CashBuy));
    up.cashCount = cash.value;
    const arsenal::Counter& gold = money.gold;
    gold.more->bind(up, ENGINE_HANDLER(WeaponUpgradation, GoldBuy));
    up.goldCount = gold.value;

    // The weapon.
    const arsenal::StageCard left =
        arsenal::stageCard(scene, panel,
                           {.place = at({0.5f, 0.0f}, {-12, 134}, {600, 480}, {1.0f, 0.0f}),
                            .name = "WeaponCard",
                            .heading = "",
                            .headingPlace = topLeft({32, 20}, {536, 60}),
                            .headingSize = style::font::heading,
                            .headingColor = palette::khaki,
                            .line = arsenal::StageCardLook::Line{"", topLeft({34, 80}, {300, 26}), "Text"},
                            .stagePlace = topLeft({32, 116}, {536, 216})});
    Object& l = left.card;
    // Heading and line are created blank above; refresh() fills them with the weapon's name and
    // type.
    up.GunName = &left.heading;
    up.gunType = left.line;
    Object& pictures = style::node(scene, left.stage, "WeaponSelection", Place::filling());
    WeaponSelection& selection = pictures.addComponent<WeaponSelection>();
    // WeaponSelection matches entry i to weapon number i + 1, so this list must run in number
    // order from 1 without gaps, or the wrong picture would show.
    for (const arsenal::ShopWeapon& w : arsenal::shopWeapons()) {
        Object& p = shopWeaponPicture(scene, pictures, at({0.5f, 0.5f}, {0, 0}, {384, 128}), w.number,
                                      std::string("Weapon") + std::to_string(w.number));
        // All pictures share one place, so they start hidden and the selection turns on the one
        // that matches.
        p.setActive(false);
        selection.weapons.emplace_back(&p);
    }
    Button& previous = style::button(scene, l, "<", topLeft({44, 196}, {56, 56}), ButtonKind::Secondary,
                                     style::font::heading);
    previous.bind(up, ENGINE_HANDLER(WeaponUpgradation, OnLeft));
    // The object is kept rather than the button, because refresh() hides the whole arrow when
    // there is no owned neighbour.
    up.left = &previous.object();
    Button& next = style::button(scene, l, ">", topLeft({500, 196}, {56, 56}), ButtonKind::Secondary,
                                 style::font::heading);
    next.bind(up, ENGINE_HANDLER(WeaponUpgradation, OnRight));
    up.right = &next.object();
    // Shared by the equip button and the badge, which take turns in the same spot, so the card's
    // layout does not shift.
    const Place equipPlace = topLeft({32, 350}, {536, 64});
    Button& equip = style::button(scene, l, "EQUIP", equipPlace, ButtonKind::Primary, style::font::large);
    equip.bind(up, ENGINE_HANDLER(WeaponUpgradation, OnEquip));
    up.equip = &equip.object();
    Object& equiped = badge(scene, l, "EQUIPPED", equipPlace, palette::accent, palette::textDark, "Equiped");
    equiped.setActive(false);
    up.equiped = &equiped;
    style::text(scene, l, "The arrows browse your weapons of this class.", topLeft({32, 426}, {536, 30}),
                style::font::small, palette::textMuted, Align::Center);

    // Its upgrades.
    Image& right =
        style::panel(scene, panel, at({0.5f, 0.0f}, {12, 134}, {600, 480}, {0.0f, 0.0f}), "UpgradeCard");
    // This card hangs by its left edge 12 right of the panel's middle and the weapon card by its
    // right edge 12 left of it, which leaves a gap of 24.
    Object& r = right.object();
    caption(scene, r, "UPGRADES", topLeft({32, 22}, {300, 24}));
    // A pitch of 76 leaves 12 between rows of height 64: they start at 56, 132, 208 and 284, and
    // the last ends at 348, above the caption at 374.
    for (std::size_t i = 0; i < std::size(statRows); ++i)
        statRow(scene, r, up, statRows[i], 56.0f + 76.0f * static_cast<float>(i));
    // Has to follow the loop, which is what fills damageP. With this marker on, the first refresh
    // finds a selected stat to price.
    up.damageP->setActive(true);

    caption(scene, r, "NEXT STEP", topLeft({32, 374}, {200, 24}));
    // Both icons occupy the same square; cash starts visible and select() switches between them by
    // the currency of the step.
    up.cash = &arsenal::moneyIcon(scene, r, topLeft({32, 404}, {44, 44}), Money::Cash);
    up.gold = &arsenal::moneyIcon(scene, r, topLeft({32, 404}, {44, 44}), Money::Gold);
    up.gold->setActive(false);
    // Makes the two price texts in one place with different colours. The returned pointer refers
    // to a text that belongs to the scene, not to this function.
    auto priceText = [&](const engine::Color& color) {
        Text& t = style::text(scene, r, "", topLeft({88, 398}, {200, 56}), style::font::heading, color,
                              Align::Start, true);
        t.wrap = false;
        return &t;
    };
    up.cashRate = priceText(palette::text);
    up.goldRate = priceText(palette::accentLight);
    up.goldRate->object().setActive(false);
    Button& buy = style::button(scene, r, "UPGRADE", topLeft({300, 392}, {272, 68}), ButtonKind::Accent,
                                style::font::large);
    buy.bind(up, ENGINE_HANDLER(WeaponUpgradation, OnUpgrade));
    up.buyUpgrade = &buy.object();
    // Over the whole price row: the last price shown has no meaning once the stat is full.
    Object& full = badge(scene, r, "FULLY UPGRADED", topLeft({28, 366}, {544, 96}), palette::oliveDark,
                         palette::accentLight, "FullyUpgraded");
    if (auto* label = full.getComponentInChildren<Text>(true)) label->fontSize = style::font::large;
    full.setActive(false);
    up.fullyUpgraded = &full;
    // Centred on the upgrade button: the card's middle is at 300, so 300 + 136 = 436 matches 300 +
    // 272 / 2, and 426 matches 392 + 68 / 2. Moving the button means moving this too.
    up.particleEffect =
        &buildCelebrationBurst(scene, r, at({0.5f, 0.0f}, {136, 426}, {10, 10}), 40, 29).object();

    // Each call also passes offerPanels on, so the caller's list covers both panels made here.
    auto offerPanel = [&](const char* name, const char* title, const char* message,
                          const std::vector<Offer>& list) {
        return arsenal::addOfferPanel(scene, panel, {name, title, message}, list, offerPanels);
    };
    up.cashBuy =
        offerPanel("CashBuy", "NOT ENOUGH CASH", "You need more cash for this upgrade.", offers.cash);
    up.goldBuy =
        offerPanel("GoldBuy", "NOT ENOUGH GOLD", "You need more gold for this upgrade.", offers.gold);
    return up;
}

}  // namespace ridgeline

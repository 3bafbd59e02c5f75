// The weapon shop: three tabs (assault rifles, sniper rifles, packages), a card per weapon
// with its picture, price, buy or upgrade and equip, the two packages, the reward panel
// and the offer panels for a missing currency.
#include "game/arsenal/weapon_controller_screen.h"

#include "game/arsenal/shop_screen_parts.h"
#include "game/arsenal/shop_weapon_pictures.h"
#include "game/arsenal/shop_weapons.h"
#include "game/arsenal/weapon_controller.h"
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
using Handler = void (WeaponController::*)();

namespace {

// Only gold is tested, so any other currency is drawn as cash. WeaponController::buy makes the
// same split when it picks the panel for a shortfall.
Money moneyOf(arsenal::Currency c) {
    return c == arsenal::Currency::Gold ? Money::Gold : Money::Cash;
}

struct Tab {
    ObjectRef highlight;
};

Tab tab(Scene& scene, Object& parent, const std::string& label, float x, WeaponController& shop,
        Handler handler, const std::string& name) {
    const Place place = topLeft({x, 130}, {264, 56});
    // The button stays in place under the highlight whichever tab is open. The highlight covers it
    // exactly, so it needs its own copy of the label.
    style::button(scene, parent, label, place, ButtonKind::Secondary).bind(shop, handler, name);
    // The chosen tab is lit; a click on it passes through to its button.
    Image& lit = shape(scene, parent, place, palette::accent, style::spacing::buttonCorner, "Tab " + label);
    Text& t = style::text(scene, lit.object(), label, Place::filling(), style::font::body, palette::textDark,
                          Align::Center, true);
    t.wrap = false;
    return {&lit.object()};
}

// One weapon: name, class, picture, then buy (with its price) or upgrade, then equip or
// the equipped mark. A weapon not owned shows "LOCKED" where the equip button goes.
void weaponCard(Scene& scene, Object& parent, WeaponController& shop, const arsenal::ShopWeapon& w, float x) {
    // Handlers take no arguments, so each weapon needs its own, and the order of these tables has
    // to follow the weapon numbers. The upgrade and equip tables hold all ten weapons, while this
    // one leaves out 1 and 6, the first of each kind, which have no buy handler.
    static const Handler buy[] = {&WeaponController::Rifle2Buy,  &WeaponController::Rifle3Buy,
                                  &WeaponController::Rifle4Buy,  &WeaponController::Rifle5Buy,
                                  &WeaponController::Sniper2Buy, &WeaponController::Sniper3Buy,
                                  &WeaponController::Sniper4Buy, &WeaponController::Sniper5Buy};
    static const Handler upgrade[] = {&WeaponController::Rifle1Upgrade,  &WeaponController::Rifle2Upgrade,
                                      &WeaponController::Rifle3Upgrade,  &WeaponController::Rifle4Upgrade,
                                      &WeaponController::Rifle5Upgrade,  &WeaponController::Sniper1Upgrade,
                                      &WeaponController::Sniper2Upgrade, &WeaponController::Sniper3Upgrade,
                                      &WeaponController::Sniper4Upgrade, &WeaponController::Sniper5Upgrade};
    static const Handler equip[] = {&WeaponController::OnEquipRifle1,  &WeaponController::OnEquipRifle2,
                                    &WeaponController::OnEquipRifle3,  &WeaponController::OnEquipRifle4,
                                    &WeaponController::OnEquipRifle5,  &WeaponController::OnEquipSniper1,
                                    &WeaponController::OnEquipSniper2, &WeaponController::OnEquipSniper3,
                                    &WeaponController::OnEquipSniper4, &WeaponController::OnEquipSniper5};
    // These two strings spell the card's name and the names its handlers are bound under: weapon 7
    // gives "Sniper" and "2", and so "WeaponController.Sniper2Buy".
    const std::string kind = w.sniper() ? "Sniper" : "Rifle";
    const std::string k = std::to_string(w.index);
    const auto slot = static_cast<std::size_t>(w.number - 1);

    const arsenal::StageCard card = arsenal::stageCard(
        scene, parent,
        {.place = at({0.5f, 0.0f}, {x, 206}, {228, 356}, {0.0f, 0.0f}),
         .name = kind + k,
         .heading = w.name,
         .headingPlace = topLeft({16, 12}, {196, 40}),
         .headingSize = style::font::large,
         .headingColor = palette::text,
         .line = arsenal::StageCardLook::Line{w.sniper() ? "SNIPER RIFLE" : "ASSAULT RIFLE",
                                              topLeft({16, 52}, {196, 22}), "Caption"},
         .stagePlace = topLeft({12, 82}, {204, 110})});
    Object& c = card.card;
    shopWeaponPicture(scene, card.stage, at({0.5f, 0.5f}, {0, 0}, {198, 66}), w.number, "Picture");

    // Each row is shared by objects that replace one another: buy and upgrade in the first, equip,
    // the equipped mark and the locked plate in the second. The rows span 206 to 266 and 280 to
    // 340, inside a card 356 high.
    const Place first = topLeft({12, 206}, {204, 60});
    const Place second = topLeft({12, 280}, {204, 60});
    // Under the equip row: seen only while neither equip nor the mark is up.
    Image& locked = shape(scene, c, second, palette::slate, style::spacing::buttonCorner, "Locked");
    lockIcon(scene, locked.object(), at({0.5f, 0.5f}, {-44, 0}, {22, 22}, {0.5f, 0.5f}), palette::textMuted);
    Text& lockedText = style::text(scene, locked.object(), "LOCKED", at({0.5f, 0.5f}, {14, 0}, {100, 40}),
                                   style::font::small, palette::textMuted, Align::Center, true);
    lockedText.wrap = false;

    auto& up = (w.sniper() ? shop.sniperUpgrade : shop.rifleUpgrade);
    Button& upgradeButton = style::button(scene, c, "UPGRADE", first, ButtonKind::Primary);
    upgradeButton.bind(shop, upgrade[slot], "WeaponController." + kind + k + "Upgrade");
    // A starter gets an upgrade button that is up from the beginning and stays out of the list.
    // Adding it would shift the later entries by one, and buying rifle 2 would then switch the
    // starter's button, because the controller looks up weapon k at k - 2.
    if (!w.starter()) {
        up.emplace_back(&upgradeButton.object());
        upgradeButton.object().setActive(false);
        Button& buyButton = style::button(scene, c, "", first, ButtonKind::Accent);
        // The subtraction closes the gaps the starters leave in the table: rifle 5 has slot 4 and
        // takes entry 3, while sniper rifle 2 has slot 6 and takes entry 4.
        buyButton.bind(shop, buy[slot - (w.sniper() ? 2 : 1)], "WeaponController." + kind + k + "Buy");
        arsenal::price(scene, buyButton.object(), at({0.5f, 0.5f}, {0, 0}, {190, 38}),
                       moneyOf(w.price.currency), w.price.amount, palette::textDark);
        (w.sniper() ? shop.sniperBuy : shop.rifleBuy).emplace_back(&buyButton.object());
    }

    // The locked plate is never switched off; it is hidden by whichever of these two is up. They
    // are therefore created after it and in the same place, and once a weapon is owned setEquipped
    // keeps one of them showing.
    Button& equipButton = style::button(scene, c, "EQUIP", second, ButtonKind::Secondary);
    equipButton.bind(shop, equip[slot], std::string("WeaponController.OnEquip") + kind + k);
    Object& equipped = badge(scene, c, "EQUIPPED", second, palette::accent, palette::textDark, "Equiped");
    // Until the first refresh, nothing is equipped and only the two starters can be.
    equipButton.object().setActive(w.starter());
    equipped.setActive(false);
    (w.sniper() ? shop.sniperEquip : shop.rifleEquip).emplace_back(&equipButton.object());
    (w.sniper() ? shop.sniperEquiped : shop.rifleEquiped).emplace_back(&equipped);
}

// A package card: its two weapons, what else it grants, and its price in gold.
void packageCard(Scene& scene, Object& parent, WeaponController& shop, const arsenal::Package& p,
                 const char* title, float x, Handler handler, const std::string& name) {
    const arsenal::StageCard card =
        arsenal::stageCard(scene, parent,
                           {.place = at({0.5f, 0.0f}, {x, 206}, {560, 356}, {0.0f, 0.0f}),
                            .name = name,
                            .heading = title,
                            .headingPlace = topLeft({28, 18}, {500, 52}),
                            .headingSize = style::font::heading,
                            .headingColor = palette::khaki,
                            .stagePlace = topLeft({24, 82}, {268, 196})});
    Object& c = card.card;
    // A package needs at least two weapons, since entries 0 and 1 are read without a check. The
    // pictures start at 14 and 106 and are 80 high, so the second ends at 186 in a stage 196 high.
    for (int i = 0; i < 2; ++i)
        shopWeaponPicture(scene, card.stage,
                          at({0.5f, 0.0f}, {0, 14.0f + 92.0f * i}, {240, 80}, {0.5f, 0.0f}), p.weapons[i],
                          "Picture");
    std::string weapons;
    // A number with no shop weapon is left out of the text, and the separator is added only once a
    // name is there, so a skipped entry leaves no stray plus sign.
    for (int number : p.weapons)
        if (const arsenal::ShopWeapon* w = arsenal::shopWeapon(number))
            weapons += (weapons.empty() ? "" : " + ") + std::string(w->name);
    caption(scene, c, "GRANTS", topLeft({312, 86}, {220, 22}));
    const std::string lines[] = {weapons, std::to_string(p.grenades) + " grenades",
                                 std::to_string(p.healthKits) + " health kits"};
    for (int i = 0; i < 3; ++i) {
        Text& line = style::text(scene, c, lines[i], topLeft({312, 112.0f + 36.0f * i}, {232, 34}),
                                 style::font::body, palette::text, Align::Start, i == 0);
        line.wrap = false;
    }
    style::text(scene, c, "Owned weapons keep their upgrades.", topLeft({312, 222}, {232, 50}),
                style::font::small, palette::textMuted, Align::Start);
    Button& buy =
        style::button(scene, c, "", at({0.5f, 1.0f}, {0, -22}, {320, 60}, {0.5f, 1.0f}), ButtonKind::Accent);
    buy.bind(shop, handler, name);
    arsenal::price(scene, buy.object(), at({0.5f, 0.5f}, {0, 0}, {300, 40}), Money::Gold, p.gold,
                   palette::textDark);
}

// What a package gave, shown until it is collected.
Object& rewardVariant(Scene& scene, Object& box, const arsenal::Package& p, const std::string& name) {
    // Both variants fill the same box and are left switched on here. buyPackage picks one before
    // it shows the reward panel, so they are not seen together.
    Object& v = style::node(scene, box, name, Place::filling());
    Image& stage =
        shape(scene, v, at({0.5f, 0.0f}, {0, 110}, {560, 110}, {0.5f, 0.0f}), stageColor, 8.0f, "Stage");
    for (int i = 0; i < 2; ++i)
        shopWeaponPicture(scene, stage.object(), at({0.5f, 0.5f}, {-136.0f + 272.0f * i, 0}, {246, 82}),
                          p.weapons[i], "Picture");
    std::string weapons;
    for (int number : p.weapons)
        if (const arsenal::ShopWeapon* w = arsenal::shopWeapon(number))
            weapons += (weapons.empty() ? "" : "  +  ") + std::string(w->name);
    style::text(scene, v, weapons, at({0.5f, 0.0f}, {0, 246}, {560, 36}), style::font::large, palette::text,
                Align::Center, true);
    style::text(scene, v,
                std::to_string(p.grenades) + " grenades and " + std::to_string(p.healthKits) + " health kits",
                at({0.5f, 0.0f}, {0, 286}, {560, 32}), style::font::body, palette::textMuted, Align::Center);
    return v;
}

}  // namespace

// The controller is added before the parts are built, because each part binds its buttons to it
// and the cards append themselves to its lists. Offer panels are gathered in the caller's vector,
// which the upgrade screen shares.
WeaponController& buildWeaponShop(Scene& scene, Object& canvas, const ShopOffers& offers,
                                  std::vector<OfferPanel*>& offerPanels) {
    Object& panel = screen(scene, canvas, "WeaponShop", false);
    WeaponController& shop = panel.addComponent<WeaponController>();
    // The controller sits on the very panel it hides when the player goes back or opens an
    // upgrade.
    shop.weaponBuyPanel = &panel;

    arsenal::backHeader(scene, panel, "WEAPON SHOP").bind(shop, ENGINE_HANDLER(WeaponController, OnBackBuy));
    arsenal::Counter energy = arsenal::counter(scene, panel, topLeft({226, 28}, {150, 56}), Money::Energy);
    energy.more->bind(shop, ENGINE_HANDLER(WeaponController, OnEnergy));
    shop.energyCount = energy.value;
    const arsenal::Balances money = arsenal::balances(scene, panel);
    const arsenal::Counter& cash = money.cash;
    cash.more->bind(shop, ENGINE_HANDLER(WeaponController, OnCashBuy));
    shop.cash = cash.value;
    const arsenal::Counter& gold = money.gold;
    gold.more->bind(shop, ENGINE_HANDLER(WeaponController, OnGoldBuy));
    shop.gold = gold.value;
    // Beside the tabs, under the balances: the kit a package has just added.
    shop.grenadeCount = &arsenal::stockCounter(
        scene, panel, at({1.0f, 0.0f}, {-212, 130}, {160, 56}, {1.0f, 0.0f}), arsenal::Stock::Grenades);
    // Both counters hang from the right edge: health kits span -200 to -40 and grenades -372 to
    // -212, which leaves 12 between them.
    shop.healthCount = &arsenal::stockCounter(
        scene, panel, at({1.0f, 0.0f}, {-40, 130}, {160, 56}, {1.0f, 0.0f}), arsenal::Stock::HealthKits);

    // ENGINE_HANDLER fills the last two parameters of tab, the handler and its name. The tabs are
    // 264 wide and start 280 apart, leaving gaps of 16.
    shop.rifles2 =
        tab(scene, panel, "ASSAULT RIFLES", 40, shop, ENGINE_HANDLER(WeaponController, OnRifle)).highlight;
    shop.sniper2 =
        tab(scene, panel, "SNIPER RIFLES", 320, shop, ENGINE_HANDLER(WeaponController, OnSniper)).highlight;
    shop.packages2 =
        tab(scene, panel, "PACKAGES", 600, shop, ENGINE_HANDLER(WeaponController, OnPackages)).highlight;

    Object& rifles = style::node(scene, panel, "Rifles", Place::filling());
    Object& snipers = style::node(scene, panel, "Snipers", Place::filling());
    // Cards append to the controller's lists in the order of this loop, so within each kind the
    // weapons have to come with index 1, 2, 3 and so on, without gaps; otherwise a click would
    // switch another weapon's buttons. Cards are 228 wide and 242 apart: the first starts at -598
    // and the fifth at 370, ending at 598, so the row is centred.
    for (const arsenal::ShopWeapon& w : arsenal::shopWeapons())
        weaponCard(scene, w.sniper() ? snipers : rifles, shop, w,
                   -598.0f + 242.0f * static_cast<float>(w.index - 1));
    Object& packages = style::node(scene, panel, "Packages", Place::filling());
    // The two cards are 560 wide, spanning -580 to -20 and 20 to 580 about the centre.
    packageCard(scene, packages, shop, arsenal::fresherPackage(), "FRESHER PACK", -580,
                ENGINE_HANDLER(WeaponController, FresherPackage));
    packageCard(scene, packages, shop, arsenal::luxuryPackage(), "ELITE PACK", 20,
                ENGINE_HANDLER(WeaponController, LuxuryPackage));
    shop.rifles = &rifles;
    shop.snipers = &snipers;
    shop.packages = &packages;
    // The opening state is set by hand to match what showTab would leave for the rifles, since
    // calling showTab would also play the click. Contents and highlights have to agree.
    snipers.setActive(false);
    packages.setActive(false);
    shop.sniper2->setActive(false);
    shop.packages2->setActive(false);

    style::text(scene, panel,
                "UPGRADE raises damage, burst, magazine and range of the shop's rifles. The pair you take "
                "into battle is chosen in the ARSENAL.",
                at({0.5f, 1.0f}, {0, -64}, {1200, 36}), style::font::small, palette::textMuted,
                Align::Center);

    // The reward panel, with the celebration over it.
    Object& box = dialog(scene, panel, "RewardedPanel", {680, 440});
    // The box is only the inner part of the dialog. Its parent is what gets shown and hidden, so
    // the celebration, added to the parent after the box, appears over it and disappears with it.
    Object& reward = *box.parent();
    style::title(scene, box, "PACKAGE UNLOCKED", at({0.5f, 0.0f}, {0, 56}, {600, 56}));
    shop.fresher = &rewardVariant(scene, box, arsenal::fresherPackage(), "Fresher");
    shop.elite = &rewardVariant(scene, box, arsenal::luxuryPackage(), "Elite");
    // The button belongs to the box rather than to a variant, so one serves both packages.
    style::button(scene, box, "COLLECT", at({0.5f, 1.0f}, {0, -30}, {260, 64}, {0.5f, 1.0f}),
                  ButtonKind::Accent, style::font::large)
        .bind(shop, ENGINE_HANDLER(WeaponController, BigCollection));
    shop.particles = &buildCelebrationBurst(scene, reward, Place::filling(), 90, 11).object();
    shop.rewardedPanel = &reward;
    reward.setActive(false);

    auto offerPanel = [&](const char* name, const char* title, const char* message,
                          const std::vector<Offer>& list) {
        return arsenal::addOfferPanel(scene, panel, {name, title, message}, list, offerPanels);
    };
    shop.cashPanel =
        offerPanel("CashPanel", "NOT ENOUGH CASH", "You need more cash for this weapon.", offers.cash);
    // This panel opens for a weapon, for a package and from the plus button, so its message names
    // no item. Packages cost gold only, which is why the cash message can speak of a weapon.
    shop.goldPanel = offerPanel("GoldPanel", "NOT ENOUGH GOLD", "You need more gold for this.", offers.gold);
    shop.energyPanel = offerPanel("EnergyPanel", "MORE ENERGY",
                                  "Energy refills by itself over the hour, or faster here.", offers.energy);
    return shop;
}

// Both screens are built before they are linked, because each needs the other's panel. The offer
// panels come last, when the shared list holds those of both screens.
ShopScreens buildShopScreens(engine::Scene& scene, engine::Object& canvas, const ShopOffers& offers) {
    ShopScreens s;
    s.shop = &buildWeaponShop(scene, canvas, offers, s.offerPanels);
    s.upgrades = &buildWeaponUpgrades(scene, canvas, offers, s.offerPanels);
    s.shopPanel = &s.shop->object();
    s.upgradePanel = &s.upgrades->object();
    // The controller opens the upgrade screen through one field and closes it through the other,
    // so both are given the same panel.
    s.shop->RupgradePanel = s.upgradePanel;
    s.shop->weaponUpgrade = s.upgradePanel;
    s.upgrades->weaponBuyPanel = s.shopPanel;
    // An offer that leads elsewhere closes both screens, wherever it was taken.
    for (OfferPanel* p : s.offerPanels) p->leaveFrom = {s.shopPanel, s.upgradePanel};
    return s;
}

}  // namespace ridgeline

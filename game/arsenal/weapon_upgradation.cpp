/*
 * Drives the upgrade screen from the settings store: the number in keys::Rifle says which weapon
 * is shown, and levels, balances and equipped slots are read from settings again on each redraw.
 * While that weapon is owned, update() runs refresh() every frame, and refresh() ends in select()
 * when a stat marker is on. The active marker object is itself the record of the selected stat.
 * OnUpgrade() pays and raises a level in settings before redrawing, and browse() moves the stored
 * number, which changes the weapon the other handlers act on.
 */
#include "game/arsenal/weapon_upgradation.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

using arsenal::Stat;
using engine::ObjectRef;

namespace {

// Switches the object that carries the text, so the label disappears as a whole; an unset
// reference is skipped.
void show(const engine::Ref<engine::ui::Text>& t, bool active) {
    if (auto* p = t.get()) p->object().setActive(active);
}

void setFill(const engine::Ref<engine::ui::Image>& bar, float amount) {
    if (auto* p = bar.get()) p->fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// Burst first: it is the one stat whose price can change to nothing while it is shown.
constexpr Stat reselectOrder[4] = {Stat::Burst, Stat::Damage, Stat::Bullets, Stat::Range};
// select() turns one marker on and the rest off, so this order decides only while several markers
// are on.
constexpr Stat upgradeOrder[4] = {Stat::Damage, Stat::Burst, Stat::Bullets, Stat::Range};

}  // namespace

void WeaponUpgradation::start() {
    cam = scene().findObjectWithTag("MainCamera");
    engine::setActive(buyUpgrade, true);
    engine::setActive(fullyUpgraded, false);
    engine::setActive(right, true);
    // Sniper rifles fire single shots: burst is theirs from the start.
    for (const arsenal::ShopWeapon& w : arsenal::shopWeapons())
        if (w.sniper()) settings().setInt(arsenal::levelKey(w, Stat::Burst), 1);
    showBalances();
    if (isBought()) refresh(settings().getInt(keys::Rifle));
}

void WeaponUpgradation::update() {
    // Balances are redrawn before the ownership test, so a changed amount shows within a frame
    // even for a weapon that is not owned.
    showBalances();
    if (isBought()) {
        refresh(settings().getInt(keys::Rifle));
        return;
    }
    // For a weapon that is not owned only these four marks are touched; the name, bars and price
    // keep what they last showed.
    for (Stat s : arsenal::allStats) engine::setActive(canMarker(s), true);
}

void WeaponUpgradation::disabled() {
    engine::setActive(particleEffect, false);
}

bool WeaponUpgradation::isBought() const {
    return arsenal::isOwned(settings(), settings().getInt(keys::Rifle));
}

void WeaponUpgradation::click() {
    playMenuClick(cam, clickSound);
}

void WeaponUpgradation::showBalances() {
    presentation::setText(cashCount, std::to_string(settings().getInt(keys::cash)));
    presentation::setText(goldCount, std::to_string(settings().getInt(keys::gold)));
}

int WeaponUpgradation::level(const arsenal::ShopWeapon& w, Stat stat) const {
    return settings().getInt(arsenal::levelKey(w, stat));
}

// Range leaves the switch and shares the final return, which gives every path a result. The
// reference is to a member, so it must not outlive this component.
const ObjectRef& WeaponUpgradation::marker(Stat stat) const {
    switch (stat) {
        case Stat::Damage:
            return damageP;
        case Stat::Burst:
            return burstP;
        case Stat::Bullets:
            return bulletsP;
        case Stat::Range:
            break;
    }
    return rangeP;
}

const ObjectRef& WeaponUpgradation::canMarker(Stat stat) const {
    switch (stat) {
        case Stat::Damage:
            return canDamage;
        case Stat::Burst:
            return canBurst;
        case Stat::Bullets:
            return canBullets;
        case Stat::Range:
            break;
    }
    return canRange;
}

// Reads the selection back from the marker objects, since no field holds it. The result is empty
// when no marker is set and active, and callers have to handle that.
std::optional<Stat> WeaponUpgradation::selected(const Stat (&order)[4]) const {
    for (Stat s : order) {
        const ObjectRef& m = marker(s);
        if (m && m->activeSelf()) return s;
    }
    return std::nullopt;
}

// Redraws from settings without changing them, which is why update() can call it every frame. A
// number with no shop weapon leaves the display as it was.
void WeaponUpgradation::refresh(int number) {
    const arsenal::ShopWeapon* w = arsenal::shopWeapon(number);
    if (!w) return;
    const engine::Settings& s = settings();
    presentation::setText(GunName, w->name);
    presentation::setText(gunType, w->type);

    // Browsing stays within the class.
    const arsenal::ShopWeapon* previous = arsenal::shopWeapon(w->sniper(), w->index - 1);
    // The neighbour is looked up by class and index, and a null result at either end of the class
    // hides that arrow, as does a neighbour that is not owned.
    const arsenal::ShopWeapon* next = arsenal::shopWeapon(w->sniper(), w->index + 1);
    engine::setActive(left, previous && arsenal::isOwned(s, previous->number));
    engine::setActive(right, next && arsenal::isOwned(s, next->number));

    // A weapon in either slot counts as equipped, and the badge and the button are set to opposite
    // states so that one of them shows.
    const bool equipped =
        s.getInt(keys::PrimaryWeapon) == number || s.getInt(keys::SecondaryWeapon) == number;
    engine::setActive(equiped, equipped);
    engine::setActive(equip, !equipped);

    bool anyAtTop = false;
    for (Stat stat : arsenal::allStats) {
        const bool top = arsenal::fullyUpgraded(stat, level(*w, stat));
        anyAtTop = anyAtTop || top;
        // A sniper's burst never gets the mark, whatever level is stored, because it has no burst
        // step to buy.
        engine::setActive(canMarker(stat), !top && !(w->sniper() && stat == Stat::Burst));
    }
    refreshBarsAndRates(*w);

    // The selected stat decides the upgrade button; with none selected, a stat at its top does.
    if (auto stat = selected(reselectOrder)) {
        // Selecting again on each refresh keeps the price and the button in step with the weapon
        // and level now in settings.
        select(*stat);
    } else if (anyAtTop) {
        // With no marker on there is no stat to price, so a single full stat is enough to replace
        // the button with the mark.
        engine::setActive(buyUpgrade, false);
        engine::setActive(fullyUpgraded, true);
    }
}

void WeaponUpgradation::refreshBarsAndRates(const arsenal::ShopWeapon& w) {
    const auto fifths = [&](Stat stat, const engine::Ref<engine::ui::Image>& bar,
                            const engine::Ref<engine::ui::Text>& rate) {
        const int l = level(w, stat);
        setFill(bar, static_cast<float>(l) * 0.2f);
        presentation::setText(rate, std::to_string(l) + "/5");
    };
    fifths(Stat::Damage, damageBar, damageRate);
    fifths(Stat::Bullets, bulletsBar, bulletsRate);
    fifths(Stat::Range, rangeBar, rangeRate);
    // Snipers count as 1 here without reading the stored level.
    const int burst = w.sniper() ? 1 : level(w, Stat::Burst);
    setFill(burstBar, static_cast<float>(burst));
    presentation::setText(burstRate, std::to_string(burst) + "/1");
}

// Moves the marker first, then prices the step from the stored level. If the stored number matches
// no weapon, the price is left alone and the upgrade button stays on.
void WeaponUpgradation::select(Stat stat) {
    for (Stat s : arsenal::allStats) engine::setActive(marker(s), s == stat);
    const arsenal::ShopWeapon* w = arsenal::shopWeapon(settings().getInt(keys::Rifle));
    bool canBuy = true;
    if (w) {
        if (stat == Stat::Burst && !w->sniper()) {
            // The burst step is always paid in gold.
            engine::setActive(gold, true);
            show(goldRate, true);
            engine::setActive(cash, false);
            show(cashRate, false);
        }
        // An empty price means there is no step to buy, which turns the button off and the
        // fully-upgraded mark on below.
        const auto price = arsenal::stepPrice(*w, stat, level(*w, stat));
        if (!price) {
            canBuy = false;
        } else if (stat != Stat::Burst) {
            // The two currencies have separate icons and amount texts, so one pair is switched off
            // whenever the other is switched on.
            const bool inGold = price->currency == arsenal::Currency::Gold;
            engine::setActive(cash, !inGold);
            show(cashRate, !inGold);
            engine::setActive(gold, inGold);
            show(goldRate, inGold);
            presentation::setText(inGold ? goldRate : cashRate, std::to_string(price->amount));
        } else {
            presentation::setText(goldRate, std::to_string(price->amount));
        }
    }
    engine::setActive(buyUpgrade, canBuy);
    engine::setActive(fullyUpgraded, !canBuy);
}

// Acts on the stat whose marker is on and does nothing but the click and a redraw if there is
// none. The level is read once, and both the price and the raised level come from that reading.
void WeaponUpgradation::OnUpgrade() {
    click();
    engine::Settings& s = settings();
    if (const arsenal::ShopWeapon* w = arsenal::shopWeapon(s.getInt(keys::Rifle))) {
        if (auto stat = selected(upgradeOrder)) {
            const int current = level(*w, *stat);
            if (const auto price = arsenal::stepPrice(*w, *stat, current); !price) {
                engine::setActive(buyUpgrade, false);
                engine::setActive(fullyUpgraded, true);
            } else if (const char* currency = arsenal::currencyKey(price->currency);
                       s.getInt(currency) < price->amount) {
                // The panel for the currency that is short.
                engine::setActive(price->currency == arsenal::Currency::Gold ? goldBuy : cashBuy, true);
            } else {
                // Payment comes only after the balance check, so the balance cannot drop below
                // zero for a price that is not negative: 500 with a price of 200 leaves 300, and
                // level 2 becomes 3.
                s.setInt(currency, s.getInt(currency) - price->amount);
                const int raised = *stat == Stat::Burst ? 1 : current + 1;
                s.setInt(arsenal::levelKey(*w, *stat), raised);
                engine::setActive(particleEffect, true);
                startRoutine(waitParticle());
                // The mark goes off at once when the last step is bought.
                if (arsenal::fullyUpgraded(*stat, raised)) engine::setActive(canMarker(*stat), false);
            }
        }
        refreshBarsAndRates(*w);
    }
    // Runs after the level is stored, so it shows the price of the following step, or the mark if
    // none is left.
    if (auto stat = selected(reselectOrder)) select(*stat);
}

// Hides the effect 0.28 seconds after a bought step, without holding up the caller.
engine::Routine WeaponUpgradation::waitParticle() {
    co_await engine::WaitSeconds{0.28f};
    engine::setActive(particleEffect, false);
}

void WeaponUpgradation::browse(int step, const ObjectRef& arrow) {
    click();
    engine::setActive(buyUpgrade, true);
    engine::setActive(fullyUpgraded, false);
    // Steps by weapon number, while refresh() tests neighbours by index within the class; the two
    // agree only as long as the numbers of a class are consecutive.
    const int number = settings().getInt(keys::Rifle) + step;
    // Must be stored before the test below, because isBought() reads the number from settings.
    settings().setInt(keys::Rifle, number);
    if (!isBought()) {
        engine::setActive(arrow, false);
        return;
    }
    refresh(number);
}

void WeaponUpgradation::OnEquip() {
    click();
    const int number = settings().getInt(keys::Rifle);
    // Numbers up to 5 go to the primary slot and higher ones to the secondary, so 7 replaces only
    // the secondary weapon.
    settings().setInt(number <= 5 ? keys::PrimaryWeapon : keys::SecondaryWeapon, number);
    // Swaps the badge and button now, to the same state refresh() derives from the slots.
    engine::setActive(equiped, true);
    engine::setActive(equip, false);
}

void WeaponUpgradation::OnBack() {
    click();
    engine::setActive(weaponUpPanel, false);
    engine::setActive(weaponBuyPanel, true);
}

void WeaponUpgradation::CashBuy() {
    click();
    engine::setActive(cashBuy, true);
}

void WeaponUpgradation::GoldBuy() {
    click();
    engine::setActive(goldBuy, true);
}

void WeaponUpgradation::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(cashCount))
        .field(ENGINE_NAMED(goldCount))
        .field(ENGINE_NAMED(GunName))
        .field(ENGINE_NAMED(gunType))
        .field(ENGINE_NAMED(damageRate))
        .field(ENGINE_NAMED(burstRate))
        .field(ENGINE_NAMED(bulletsRate))
        .field(ENGINE_NAMED(rangeRate))
        .field(ENGINE_NAMED(cashRate))
        .field(ENGINE_NAMED(goldRate))
        .field(ENGINE_NAMED(cash))
        .field(ENGINE_NAMED(gold))
        .field(ENGINE_NAMED(damageBar))
        .field(ENGINE_NAMED(burstBar))
        .field(ENGINE_NAMED(bulletsBar))
        .field(ENGINE_NAMED(rangeBar))
        .field(ENGINE_NAMED(damageP))
        .field(ENGINE_NAMED(burstP))
        .field(ENGINE_NAMED(bulletsP))
        .field(ENGINE_NAMED(rangeP))
        .field(ENGINE_NAMED(canDamage))
        .field(ENGINE_NAMED(canBurst))
        .field(ENGINE_NAMED(canBullets))
        .field(ENGINE_NAMED(canRange))
        .field(ENGINE_NAMED(buyUpgrade))
        .field(ENGINE_NAMED(fullyUpgraded))
        .field(ENGINE_NAMED(equip))
        .field(ENGINE_NAMED(equiped))
        .field(ENGINE_NAMED(left))
        .field(ENGINE_NAMED(right))
        .field(ENGINE_NAMED(cashBuy))
        .field(ENGINE_NAMED(goldBuy))
        .field(ENGINE_NAMED(weaponUpPanel))
        .field(ENGINE_NAMED(weaponBuyPanel))
        .field(ENGINE_NAMED(particleEffect))
        .field(ENGINE_NAMED(cam));
}

}  // namespace ridgeline

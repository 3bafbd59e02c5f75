/*
 * Puts six bonus components on one holder object under the owner and returns a panel row for each,
 * grouped by currency with the free bonus ahead of the video one.
 */
#include "game/rewards/bonus_offer_screen.h"

#include "game/rewards/bonus_offer.h"

namespace ridgeline::rewards {

using engine::Object;
using engine::Scene;

BonusEntries addBonuses(Scene& scene, Object& owner) {
    Object& holder = scene.createObject("BonusOffers", &owner);
    // The key and amount go in before bonusEntry runs, so the row is made from a bonus that
    // already knows its prize.
    auto add = [&](auto& bonus, BonusAmount what) -> Offer {
        bonus.rewardKey = what.key;
        bonus.amount = what.amount;
        return bonusEntry(bonus);
    };
    BonusEntries e;
    // Gold first: scripts name the first of each kind FreeBonus and VideoBonus.
    e.gold = {add(holder.addComponent<FreeBonus>(), rewards::freeGold),
              add(holder.addComponent<VideoBonus>(), rewards::videoGold)};
    e.cash = {add(holder.addComponent<FreeBonus>(), rewards::freeCash),
              add(holder.addComponent<VideoBonus>(), rewards::videoCash)};
    e.energy = {add(holder.addComponent<FreeBonus>(), rewards::freeEnergy),
                add(holder.addComponent<VideoBonus>(), rewards::videoEnergy)};
    return e;
}

}  // namespace ridgeline::rewards

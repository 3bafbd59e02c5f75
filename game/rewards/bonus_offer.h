#pragma once
// The two bonus offers of the offer panels: a free bonus, claimed at once, and a video
// bonus with a larger amount, paid when the player closes the advertisement it shows.
// Each is gated by its cooldown clock's permission key ("StaticAllow" / "VideoAllow"):
// claiming clears the key, the clock counts down and sets it again, and the offer's button
// shows the time left meanwhile.
//
// A component carries each bonus (one per currency, on an object that stays active while
// the menu runs); `bonusEntry` makes it one row of any offer panel, so the same bonus and
// its cooldown appear on the wheel's, the shop's and the upgrade screen's panels alike.
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "game/arsenal/offer_panel.h"
#include "game/data/profile_keys.h"
#include "game/rewards/cooldown_clock.h"

namespace ridgeline {

// What a bonus pays, and the amounts the offer panels use.
struct BonusAmount {
    const char* key;
    int amount;
};
namespace rewards {
inline constexpr BonusAmount freeGold{keys::gold, 5};
inline constexpr BonusAmount freeCash{keys::cash, 100};
inline constexpr BonusAmount freeEnergy{keys::energy, 5};
inline constexpr BonusAmount videoGold{keys::gold, 20};
inline constexpr BonusAmount videoCash{keys::cash, 500};
inline constexpr BonusAmount videoEnergy{keys::energy, 20};
}  // namespace rewards

class BonusOffer : public engine::Component {
public:
    std::string rewardKey;  // a currency key: "gold", "cash" or "energy"
    int amount = 0;
    engine::ObjectRef cam;  // plays the click
    std::string clickSound = "click";

    void describe(engine::Describer& d) override;

    // What the offer's button says now: what it does, or the time left until it can.
    virtual std::string buttonText() const = 0;
    virtual bool available() const = 0;
    // The line beside the button: "Free bonus: 100 cash".
    virtual std::string line() const = 0;
    // What the button does.
    virtual void take() = 0;
    // The handler name scripts click the button by.
    virtual const char* handlerName() const = 0;

protected:
    void click();
    void credit();
    // "100 cash", "5 energy"
    std::string prize() const;
};

class FreeBonus : public BonusOffer {
public:
    engine::Ref<StaticTime> clock;  // found in the scene when not set

    void start() override;
    void OnClaim();
    std::string buttonText() const override;
    bool available() const override;
    std::string line() const override;
    void take() override { OnClaim(); }
    const char* handlerName() const override { return "FreeBonus.OnClaim"; }
};

class VideoBonus : public BonusOffer {
public:
    engine::Ref<VideoTime> clock;  // found in the scene when not set
    bool watching = false;         // an advertisement is open

    void start() override;
    void OnWatch();
    std::string buttonText() const override;
    bool available() const override;
    std::string line() const override;
    void take() override { OnWatch(); }
    const char* handlerName() const override { return "VideoBonus.OnWatch"; }
    void describe(engine::Describer& d) override;

private:
    engine::Routine waitForClose();
    bool adReady() const;
};

// One row of an offer panel for `bonus`: its line, and a button that shows what it does or
// the cooldown, greyed out while it cannot be taken.
Offer bonusEntry(BonusOffer& bonus);

}  // namespace ridgeline

#pragma once
// The two bonus offers of the offer panels: a free bonus, claimed at once, and a video
// bonus with a larger amount, paid when the player closes the advertisement it shows.
// Each is gated by its cooldown clock's permission key ("StaticAllow" / "VideoAllow"):
// claiming clears the key, the clock counts down and sets it again. The cooldown is shown
// on the offer's own button. One offer is one button; a panel holds as many as it likes.
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "game/data/profile_keys.h"
#include "game/rewards/cooldown_clock.h"

namespace ridgeline {

// What a bonus pays, and the amounts the offer panels use.
struct BonusAmount {
    const char* key;
    int amount;
};
namespace bonus {
inline constexpr BonusAmount freeGold{keys::gold, 5};
inline constexpr BonusAmount freeCash{keys::cash, 100};
inline constexpr BonusAmount freeEnergy{keys::energy, 5};
inline constexpr BonusAmount videoGold{keys::gold, 20};
inline constexpr BonusAmount videoCash{keys::cash, 500};
inline constexpr BonusAmount videoEnergy{keys::energy, 20};
}  // namespace bonus

class BonusOffer : public engine::Component {
public:
    std::string rewardKey;  // a currency key: "gold", "cash" or "energy"
    int amount = 0;
    engine::Ref<engine::ui::Text> label;     // the button's text
    engine::Ref<engine::ui::Button> button;  // greyed out while the offer is not available
    engine::ObjectRef cam;                   // plays the click
    std::string clickSound = "click";

    void update() override;
    void describe(engine::Describer& d) override;

    // What the button says now.
    virtual std::string labelText() const = 0;
    virtual bool available() const = 0;

protected:
    void click();
    void credit();
    // "energy" reads as "ENERGY".
    std::string currencyName() const;
};

class FreeBonus : public BonusOffer {
public:
    engine::Ref<StaticTime> clock;  // found in the scene when not set

    void start() override;
    void OnClaim();
    std::string labelText() const override;
    bool available() const override;
};

class VideoBonus : public BonusOffer {
public:
    engine::Ref<VideoTime> clock;  // found in the scene when not set
    bool watching = false;         // an advertisement is open

    void start() override;
    void OnWatch();
    std::string labelText() const override;
    bool available() const override;
    void describe(engine::Describer& d) override;

private:
    engine::Routine waitForClose();
    bool adReady() const;
};

}  // namespace ridgeline

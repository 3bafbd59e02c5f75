#pragma once
// The prize wheel: a free turn every twelve hours (the first one on a new install), a
// bought turn for 10 gold, and the prize paid when the player collects it. The component
// sits on the wheel itself: its rotation about z is the wheel's rotation.
#include <random>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui.h"
#include "game/rewards/easing_curve.h"
#include "game/rewards/time_stamp.h"

namespace ridgeline {

class SpinWheel : public engine::Component {
public:
    // Prize code of each sector, in the order sectors come under the pointer (entry k lies
    // k sectors from the rest position).
    std::vector<int> prize{3, 1, 5, 2, 7, 6, 8, 4};
    std::vector<EasingCurve> animationCurves = wheelCurves();

    bool spinning = false;
    float anglePerItem = 0.0f;
    int randomTime = 1;
    int itemNumber = 0;
    int goldSpin = 0;

    std::string clickSound = "click";
    std::string bonusSound = "bonus";
    engine::ObjectRef cam;
    engine::ObjectRef energy, gold, cash, gernade;  // prize pictures on the reward panel
    engine::ObjectRef rewardPanel, goldPanel, cashPanel, energyPanel;
    engine::Ref<engine::ui::Text> cashCount, goldCount, energyCount, time;
    engine::ObjectRef particles;

    static constexpr int spinPrice = 10;
    static constexpr long long freeTurnWait = 12 * 3600;  // seconds
    static constexpr float boughtTurnLockout = 5.0f;      // seconds of game time

    void start() override;
    void update() override;
    // Closing the panel or leaving the scene ends the routines: every turn still owed is
    // paid here, so no turn's prize or flag depends on a routine finishing.
    void disabled() override;
    void describe(engine::Describer& d) override;

    void Spin();
    void OnGoldSpin();
    void OnCollect();
    void OnEnergy();
    void OnGold();
    void OnCash();

    // The wheel's angle about z, 0 to 360 degrees.
    float wheelAngle() const;
    // What a prize code pays: its key and amount (no key for codes outside 1 to 8).
    struct Payout {
        const char* key = nullptr;
        int amount = 0;
    };
    static Payout payout(int code);
    // The prize under the pointer for a code: its picture, key and amount.
    struct Prize {
        engine::ObjectRef picture;
        const char* key = nullptr;
        int amount = 0;
    };
    Prize prizeFor(int code) const;

    engine::Routine SpinTheWheel(float time, float maxAngle);

    // Pays every turn the profile records as taken but unpaid (a kill mid-turn) and clears
    // the record. Returns how many turns were paid.
    static int settleOwedTurns(engine::Settings& settings);
    // Turns taken and not yet paid, oldest first.
    int owedTurns() const { return static_cast<int>(owed_.size()); }

private:
    engine::Routine spinnerWaiter();
    engine::Routine waitParticles();
    void chooseTurn();
    void beginTurn(float maxAngle);
    void showNextPrize();
    void refreshLockout();
    void writeOwed();
    void hidePictures();
    void play(const std::string& clip);
    int currentCode() const;
    void refreshBalances();
    void setWheelAngle(float degrees);

    std::mt19937 rng_;
    bool warnedUnreadable_ = false;
    rewards::StampReader stampReader_;
    // A turn's prize is fixed when it starts; overlapping turns each keep their own.
    struct Turn {
        int id = 0;
        int code = 0;
    };
    std::vector<Turn> owed_;  // taken, not yet paid; mirrored in "PendingSpin"
    int lastTurnId_ = 0;
    int shownTurn_ = 0;         // the turn whose prize the reward panel offers; 0: none
    int animation_ = 0;         // the newest turn drives the wheel; older animations stop
    float restAngle_ = 0.0f;    // where the newest turn comes to rest
    double lockoutEnds_ = 0.0;  // game time when a bought turn may be bought again
};

}  // namespace ridgeline

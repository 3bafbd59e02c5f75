#pragma once
#include <string>
#include <vector>

#include "build_config.h"
#include "engine/core/component.h"

namespace ridgeline {

// A five-star rate-the-game dialog. High ratings open the store page a second later.
// Put it on an object that stays active while the dialog (`rateUS`) is hidden, so that
// the one-second waits outlive the dialog.
// Levels whose victory asks for a rating: a few milestones, never twice in a row.
bool offersRating(int level);

class RateScene : public engine::Component {
public:
    std::vector<engine::ObjectRef> stars;  // entry 0: the first star's highlight
    engine::ObjectRef later;
    engine::ObjectRef thanks;
    engine::ObjectRef rateUS;
    std::string storePage = build_config::urlRate;

    void OnStar1() { lowRating(1); }
    void OnStar2() { lowRating(2); }
    void OnStar3() { lowRating(3); }
    void OnStar4() { highRating(4); }
    void OnStar5() { highRating(5); }
    void OnLater();
    void describe(engine::Describer& d) override;

private:
    void light(int count);
    void lowRating(int count);
    void highRating(int count);
    engine::Routine waiter();
    engine::Routine waitRate();
};

}  // namespace ridgeline

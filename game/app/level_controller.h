#pragma once
// The level map: six chapter pages of ten levels, a lock over every level not yet
// playable, and the way from a chosen level into the loading screen.
#include <array>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

class AdManager;

class LevelController : public engine::Component {
public:
    static constexpr int pageCount = 6;

    engine::ObjectRef backMain, frontMain;
    engine::ObjectRef levelMain;
    engine::ObjectRef chapter1, chapter2, chapter3, chapter4, chapter5, chapter6;
    engine::ObjectRef leftButton, rightButton;
    engine::ObjectRef loadingPanel;
    engine::ObjectRef loadingScript;
    // Entry K - 1 hides once level K is won: it covers the button of level K + 1.
    std::vector<engine::ObjectRef> locks;
    engine::ObjectRef cam;
    engine::ObjectRef goldBuy;
    std::string clickSound = "click";
    engine::Ref<AdManager> adManager;

    void start() override;
    void describe(engine::Describer& d) override;

    void OnBackLevel();
    void OnLeft();
    void OnRight();
    // The family OnLevel1 ... OnLevel60: each button is bound to it with its own number
    // under the name handlerName(n).
    void OnLevel(int level);
    static std::string handlerName(int level) { return "LevelController.OnLevel" + std::to_string(level); }
    // Whether a level may be played now: level 1 always, level N once level N - 1 is won.
    bool playable(int level) const;

private:
    void click();
    std::array<engine::ObjectRef, pageCount> pages() const {
        return {chapter1, chapter2, chapter3, chapter4, chapter5, chapter6};
    }
};

}  // namespace ridgeline

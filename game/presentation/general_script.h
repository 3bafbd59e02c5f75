#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/base/handle.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// The start of level 1: its objective and its environment, and the start button that ends
// the cut scene and hands over to play.
class GeneralScript : public engine::Component {
public:
    int levelNumber = 0;
    std::vector<engine::ObjectRef> envs, playerMain, gamePlayStart;
    engine::ObjectRef gameplayCanvas, canvasStart, canvasCam;
    engine::Ref<engine::ui::Text> objective;

    void start() override;
    void StartGame();
    void OnStartClick();
    void describe(engine::Describer& d) override;
};

}  // namespace ridgeline

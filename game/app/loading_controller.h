#pragma once
// The loading screen on the way into battle: three seconds of game time, then scene 2.
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

class LoadingController : public engine::Component {
public:
    int levelNumber = 0;
    // What the screen shows while it waits.
    engine::Ref<engine::ui::Image> progressBar;  // fills over the wait
    engine::Ref<engine::ui::Text> missionText;
    engine::Ref<engine::ui::Text> tipText;
    float elapsed = 0.0f;

    static constexpr float waitSeconds = 3.0f;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

    static const std::vector<std::string>& tips();

private:
    engine::Routine loadingWait();
};

}  // namespace ridgeline

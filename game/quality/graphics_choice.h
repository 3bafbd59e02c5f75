#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/base/handle.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// The settings panel's "Graphics" choice. Auto leaves the quality to the auto-chooser;
// High, Medium and Low are the player's own choice, after which the chooser stops. The
// choice is kept in the profile and applied again when the menu starts.
class GraphicsChoice : public engine::Component {
public:
    enum Choice { Auto = 0, Low = 1, Medium = 2, High = 3 };
    // The toggles in the order Auto, High, Medium, Low, as the panel shows them.
    std::array<engine::Ref<engine::ui::Toggle>, 4> toggles;

    void start() override;
    void describe(engine::Describer& d) override;

    void OnGraphicsAuto() { choose(Auto); }
    void OnGraphicsHigh() { choose(High); }
    void OnGraphicsMedium() { choose(Medium); }
    void OnGraphicsLow() { choose(Low); }

    int stored() const;
    void choose(Choice choice);

private:
    void apply(int choice);
    void showToggles(int choice);
};

}  // namespace ridgeline

#include "game/quality/graphics_choice.h"

#include "engine/core/engine.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"
#include "services/quality/quality.h"

namespace ridgeline {

int GraphicsChoice::stored() const {
    const int choice = settings().getInt(keys::GraphicsQuality);
    // Anything else in the profile reads as Auto rather than as a level that does not exist.
    return choice >= Auto && choice <= High ? choice : Auto;
}

void GraphicsChoice::start() {
    apply(stored());
    showToggles(stored());
}

void GraphicsChoice::choose(Choice choice) {
    settings().setInt(keys::GraphicsQuality, choice);
    apply(choice);
    showToggles(choice);
}

void GraphicsChoice::apply(int choice) {
    auto* chooser = services().get<services::quality::QualityChooser>();
    if (!chooser) return;
    if (choice == Auto)
        chooser->resumeChoosing();
    else
        chooser->setLevelManually(choice - 1, engine().quality());  // Low is level 0
}

void GraphicsChoice::showToggles(int choice) {
    const int indexFor[] = {0, 3, 2, 1};  // Auto, Low, Medium, High -> toggle order
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (auto* t = toggles[i].get()) t->setIsOnWithoutNotify(static_cast<int>(i) == indexFor[choice]);
}

void GraphicsChoice::describe(engine::Describer& d) {
    d.field("choice", stored()).field("qualityLevel", engine().quality().level);
    auto* chooser = services().get<services::quality::QualityChooser>();
    d.field("choosing", chooser && chooser->choosing());
}

}  // namespace ridgeline

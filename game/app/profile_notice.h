#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

// Tells the player once, on the main menu, that the saved profile could not be read and was
// kept aside (the settings store has already started a fresh one), and once that the
// profile cannot be saved for now, so neither a lost profile nor lost progress is ever a
// silent surprise.
class ProfileNotice : public engine::Component {
public:
    engine::ObjectRef panel;
    engine::Ref<engine::ui::Text> message;

    void start() override;
    void update() override;
    void OnCloseNotice();
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(panel)).field(ENGINE_NAMED(message));
    }

private:
    void tell();
    void show(const std::string& text);
};

}  // namespace ridgeline

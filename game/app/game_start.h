#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace ridgeline {

// The splash screen hands over to the menu after two seconds of game time.
class GameStart : public engine::Component {
public:
    engine::ObjectRef loadingText;
    bool allowLoading = false;
    int count = 0;

    void start() override;
    void fixedStep() override { ++count; }
    void describe(engine::Describer& d) override;

private:
    engine::Routine waitAndLoad();
};

}  // namespace ridgeline

#pragma once
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"

namespace ridgeline::support {

// A label with one of the typewriters on it, stepped at a chosen frame time.
template <class Typewriter>
struct TypingScene {
    engine::testing::World world;
    engine::ui::Text* label = nullptr;
    Typewriter* typewriter = nullptr;

    explicit TypingScene(double frameTime = 1.0 / 60.0, std::string initial = "")
        : world(std::nullopt, frameTime) {
        world.loadScene([&](engine::Scene& s) {
            engine::Object& o = s.createObject("Label");
            label = &o.addComponent<engine::ui::Text>();
            label->text = initial;
            typewriter = &o.addComponent<Typewriter>();
        });
    }
    // Frames until the label first shows something (the t1 call types its first letter).
    int framesUntilTyping() {
        for (int n = 1; n < 1000; ++n) {
            world.frame();
            if (!label->text.empty()) return n;
        }
        return -1;
    }
};

}  // namespace ridgeline::support

#pragma once
#include "engine/core/component.h"
#include "engine/base/handle.h"

namespace ridgeline {

// Two seconds into a battle, switches on the level's ambient sound set-up.
class AudioActive : public engine::Component {
public:
    engine::ObjectRef sound1, sound2, sound3, sound4, sound5;
    int levelNumber = 0;

    // 1, 2 or 3 for the set-up a level uses; 0 for none.
    static int soundFor(int level);

    void start() override;
    void describe(engine::Describer& d) override;

private:
    engine::Routine activateLater();
};

}  // namespace ridgeline

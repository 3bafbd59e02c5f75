#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Developer shortcut: jump to the menu with one of the first four levels chosen.
class LevelTest : public engine::Component {
public:
    void Level1() { choose(1); }
    void Level2() { choose(2); }
    void Level3() { choose(3); }
    void Level4() { choose(4); }

private:
    void choose(int level);
};

}  // namespace ridgeline

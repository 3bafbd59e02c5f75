/*
 * Reads the stored level number at start, then lets a routine wait and activate at most one
 * object, picked from a fixed table of levels. Nothing here switches an object off.
 */
#include "game/presentation/audio_active.h"

#include <algorithm>
#include <array>

#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

int AudioActive::soundFor(int level) {
    // The three lists split levels 1 to 30 with no level in two of them, so the order of the tests
    // does not matter. Level 12 gives 1, level 20 gives 3, and 0 or 31 gives 0.
    static constexpr std::array<int, 8> first{1, 5, 8, 12, 15, 19, 22, 26};
    static constexpr std::array<int, 13> second{2, 4, 7, 9, 11, 14, 16, 18, 21, 23, 25, 28, 30};
    static constexpr std::array<int, 9> third{3, 6, 10, 13, 17, 20, 24, 27, 29};
    auto in = [level](const auto& list) { return std::find(list.begin(), list.end(), level) != list.end(); };
    if (in(first)) return 1;
    if (in(second)) return 2;
    if (in(third)) return 3;
    return 0;
}

void AudioActive::start() {
    // Stored before the routine starts, because activateLater() reads it after the wait.
    levelNumber = settings().getInt(keys::LevelCount);
    startRoutine(activateLater());
}

engine::Routine AudioActive::activateLater() {
    co_await engine::WaitSeconds{2.0f};
    switch (soundFor(levelNumber)) {
        case 1:
            engine::setActive(sound1, true);
            break;
        case 2:
            engine::setActive(sound2, true);
            break;
        case 3:
            engine::setActive(sound3, true);
            break;
        default:
            break;
    }
}

void AudioActive::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(sound1)).field(ENGINE_NAMED(sound2)).field(ENGINE_NAMED(sound3));
    d.field(ENGINE_NAMED(sound4)).field(ENGINE_NAMED(sound5)).field(ENGINE_NAMED(levelNumber));
}

}  // namespace ridgeline

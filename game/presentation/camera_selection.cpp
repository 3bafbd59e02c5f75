/*
 * Reads the stored level once at start and switches off the camera that level does not use; it
 * never switches one on.
 */
#include "game/presentation/camera_selection.h"

#include <algorithm>
#include <array>

#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

void CameraSelection::start() {
    static constexpr std::array<int, 5> dayLevels{2, 5, 8, 12, 23};
    static constexpr std::array<int, 5> nightLevels{10, 15, 18, 25, 27};
    levelNumber = settings().getInt(keys::LevelCount);
    auto in = [this](const auto& list) {
        return std::find(list.begin(), list.end(), levelNumber) != list.end();
    };
    // The lists share no level. Level 5 loses the night camera, level 10 the day camera, and level
    // 1 is in neither list.
    if (in(dayLevels))
        engine::setActive(nightCamera, false);
    else if (in(nightLevels))
        engine::setActive(dayCamera, false);
}

}  // namespace ridgeline

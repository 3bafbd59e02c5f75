/*
 * Writes the first-run settings once, with -1 under keys::oncer as the mark that it has been done.
 */
#include "game/app/first_run_defaults.h"

#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline::app {

void applyFirstRunDefaults(engine::Settings& s, StoredValues stored) {
    if (s.getInt(keys::oncer) == -1) return;
    const bool keep = stored == StoredValues::Keep;
    auto setInt = [&](const char* key, int value) {
        // With Sound stored as 0, Keep leaves it at 0 and Replace sets it to 1.
        if (!keep || !s.hasKey(key)) s.setInt(key, value);
    };
    setInt(keys::Music, 1);
    setInt(keys::Sound, 1);
    if (!keep || !s.hasKey(keys::MouseSensitivity)) s.setFloat(keys::MouseSensitivity, 0.4f);
    setInt(keys::FireMode, 2);
    s.setInt(keys::oncer, -1);
}

}  // namespace ridgeline::app

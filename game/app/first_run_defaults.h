#pragma once

namespace engine {
class Settings;
}

namespace ridgeline::app {

enum class StoredValues { Replace, Keep };

// Writes the settings' first-run values (music and sound on, the look sensitivity, manual
// fire) unless a start has already written them. The menu does it at its first start
// (replacing what is there); a run that starts in another scene does it before that scene
// loads, keeping any value already stored, so no scene reads a new profile's zeros as
// "sound off, look speed 0".
void applyFirstRunDefaults(engine::Settings& settings, StoredValues stored = StoredValues::Replace);

}  // namespace ridgeline::app

#pragma once
// Every reward, bonus, package and payout adds to a balance through here. A balance near the
// top of the range stays at the top rather than wrapping negative: a wrapped balance would
// both lose the player's money and read as debt to every price check.
#include <cstdint>
#include <string>

#include "engine/base/numeric.h"
#include "engine/settings/settings.h"

namespace ridgeline {

// Adds `amount` to the integer under `key`, saturating at the 32-bit range.
inline void credit(engine::Settings& settings, const std::string& key, std::int32_t amount) {
    settings.setInt(key, engine::saturatingAdd(settings.getInt(key), amount));
}

}  // namespace ridgeline

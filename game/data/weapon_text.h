#pragma once
#include <string_view>

namespace ridgeline {

// The built-in weapon catalogue, registered as the text resource "Weapon": the arsenal's
// first "Weapons.xml" and the battle's fallback when the file is gone.
std::string_view builtInWeaponText();

}  // namespace ridgeline

#include "game/rewards/free_spin_look.h"

#include "engine/settings/settings.h"
#include "game/arsenal/shop_screen_parts.h"
#include "game/data/profile_keys.h"
#include "game/rewards/spin_wheel.h"

namespace ridgeline {

namespace {
const char* const readyText = "FREE SPIN";
}  // namespace

void FreeSpinLook::lateUpdate() {
    const SpinWheel* w = wheel.get();
    // The wheel refuses a free turn while any turn animates, as well as during the rest.
    resting_ = settings().getInt(keys::spin) != 1 || (w && w->spinning);
    std::string text = readyText;
    if (resting_ && w && settings().getInt(keys::spin) != 1)
        if (const engine::ui::Text* countdown = w->time.get()) text = "FREE IN " + countdown->text;
    if (engine::ui::Text* t = label.get(); t && t->text != text) t->text = text;
    if (engine::ui::Button* b = button.get())
        arsenal::showAvailable(*b, !resting_, style::ButtonKind::Accent);
}

void FreeSpinLook::describe(engine::Describer& d) {
    d.field("resting", resting_);
}

}  // namespace ridgeline

/*
 * Turns the stored request into a single showing of the dialog.
 */
#include "game/app/rating_prompt.h"

#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

void RatingPrompt::start() {
    if (settings().getInt(keys::RatePending) != 1) return;
    // Cleared before the dialog opens, so the next start returns early.
    settings().setInt(keys::RatePending, 0);
    engine::setActive(dialog, true);
}

}  // namespace ridgeline

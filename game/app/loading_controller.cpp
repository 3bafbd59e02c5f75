/*
 * Shows the chosen mission and a tip, fills a bar over the wait, then changes scene. start reads
 * the stored level and launches the loadingWait routine, while update moves the bar by itself. The
 * two share only waitSeconds, and the routine, not the bar, triggers the load.
 */
#include "game/app/loading_controller.h"

#include <algorithm>

#include "engine/base/clock.h"
#include "engine/core/engine.h"
#include "engine/settings/settings.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

const std::vector<std::string>& LoadingController::tips() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> list = {
        "Manual fire saves ammunition: tap for single shots and make each one count.",
        "Stay behind cover while you reload.",
        "Win a mission to unlock the next one on the level map.",
        "Spend the gold you earn on stronger weapons in the arsenal.",
        "If turning feels slow, raise the look sensitivity in the settings.",
        "Every ten missions a victory pays another 100 gold.",
    };
    return list;
}

void LoadingController::start() {
    levelNumber = settings().getInt(keys::LevelCount);
    elapsed = 0.0f;
    // A stored number outside the campaign gives the plain heading.
    if (auto* t = missionText.get())
        t->text = levelNumber >= 1 && levelNumber <= level_data::levelCount()
                      ? "MISSION " + std::to_string(levelNumber)
                      : "MISSION";
    if (auto* t = tipText.get()) {
        const auto& list = tips();
        const int n = static_cast<int>(list.size());
        // The double remainder keeps the index in range even for a negative number: with six tips,
        // level 7 gives 1 and -1 gives 5.
        t->text = "TIP: " + list[static_cast<std::size_t>(((levelNumber % n) + n) % n)];
    }
    if (auto* bar = progressBar.get()) bar->fillAmount = 0.0f;
    startRoutine(loadingWait());
}

void LoadingController::update() {
    // Game time, like the wait, so the bar is full when the battle loads.
    elapsed += clock().deltaTime();
    // After 1.5 of the 3 seconds the bar is half full; the clamp holds it at 1 if a frame
    // overshoots.
    if (auto* bar = progressBar.get()) bar->fillAmount = std::clamp(elapsed / waitSeconds, 0.0f, 1.0f);
}

engine::Routine LoadingController::loadingWait() {
    co_await engine::WaitSeconds{waitSeconds};
    scenes().load(2);
}

void LoadingController::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(levelNumber))
        .field(ENGINE_NAMED(elapsed))
        .field(ENGINE_NAMED(progressBar))
        .field(ENGINE_NAMED(missionText))
        .field(ENGINE_NAMED(tipText));
}

}  // namespace ridgeline

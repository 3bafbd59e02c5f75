/*
 * Runs the level map: start hides the locks that saved wins have cleared, and the button handlers
 * then turn the chapter pages, send a playable level on to loading, or go back to the menu.
 * Progress lives in the settings, where the value 1 under a level's key counts as a win. The
 * chosen level is passed on through keys::LevelCount, not through a call. The page on show isn't
 * stored: OnLeft and OnRight find it by asking which page object is active, so exactly one should
 * be.
 */
#include "game/app/level_controller.h"

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/settings/settings.h"
#include "game/app/ad_manager.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"
#include "services/analytics/analytics.h"

using engine::Object;
using engine::ObjectRef;

namespace ridgeline {

namespace {

// An empty handle counts as inactive, so paging steps over a page that isn't there.
bool isActive(const ObjectRef& o) {
    Object* p = o.get();
    return p && p->activeSelf();
}
std::string progressKey(int level) {
    return keys::level(level);
}

}  // namespace

void LevelController::start() {
    adManager = scene().findFirst<AdManager>(true);
    if (locks.size() < static_cast<std::size_t>(level_data::levelCount()))
        engine::log().warning("level map: " + std::to_string(locks.size()) + " lock overlays for " +
                              std::to_string(level_data::levelCount()) + " levels");
    // Winning level k clears entry k - 1: with level 3 won, locks[2] goes and button 4 is
    // uncovered. The size test keeps a list shorter than the campaign from being indexed past its
    // end.
    for (int k = 1; k <= level_data::levelCount(); ++k)
        if (settings().getInt(progressKey(k)) == 1 && static_cast<std::size_t>(k - 1) < locks.size())
            engine::setActive(locks[static_cast<std::size_t>(k - 1)], false);
}

void LevelController::click() {
    playMenuClick(cam, clickSound);
}

// The range test comes first, so no key is looked up for a level outside the campaign. Level 5
// needs the value 1 under level 4's key.
bool LevelController::playable(int level) const {
    if (level < 1 || level > level_data::levelCount()) return false;
    return level == 1 || settings().getInt(progressKey(level - 1)) == 1;
}

void LevelController::OnLevel(int level) {
    if (level < 1 || level > level_data::levelCount()) return;
    if (level == 1)
        if (auto* analytics = services().get<services::analytics::AnalyticsService>())
            analytics->logEvent("LevelInitv9", {{"Count", 1}});
    click();
    if (!playable(level)) return;  // a locked level only clicks
    // Must be stored before loadingScript is switched on, because LoadingController::start reads
    // this key.
    settings().setInt(keys::LevelCount, level);
    engine::setActive(levelMain, false);
    engine::setActive(loadingPanel, true);
    engine::setActive(loadingScript, true);
}

void LevelController::OnRight() {
    click();
    auto p = pages();
    // Stops one short of the last page, so i + 1 stays in range and a press on the last page only
    // clicks.
    for (int i = 0; i < pageCount - 1; ++i) {
        if (!isActive(p[static_cast<std::size_t>(i)])) continue;
        if (i == 0) engine::setActive(leftButton, true);
        engine::setActive(p[static_cast<std::size_t>(i)], false);
        engine::setActive(p[static_cast<std::size_t>(i + 1)], true);
        if (i + 1 == pageCount - 1) engine::setActive(rightButton, false);
        // Without this return the loop would find the page it has just switched on and run through
        // to the last one.
        return;
    }
}

void LevelController::OnLeft() {
    click();
    auto p = pages();
    for (int i = pageCount - 1; i >= 1; --i) {
        if (!isActive(p[static_cast<std::size_t>(i)])) continue;
        // Only the last page hides the right arrow, so this matters when leaving index 5; on the
        // pages between it is already shown.
        if (i > 1) engine::setActive(rightButton, true);
        engine::setActive(p[static_cast<std::size_t>(i)], false);
        engine::setActive(p[static_cast<std::size_t>(i - 1)], true);
        if (i == 1) engine::setActive(leftButton, false);
        return;
    }
}

void LevelController::OnBackLevel() {
    if (AdManager* ads = adManager.get()) ads->LoadIntestellarAds();
    click();
    engine::setActive(levelMain, false);
    engine::setActive(backMain, true);
    engine::setActive(frontMain, true);
}

void LevelController::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(backMain))
        .field(ENGINE_NAMED(frontMain))
        .field(ENGINE_NAMED(levelMain))
        .field(ENGINE_NAMED(chapter1))
        .field(ENGINE_NAMED(chapter2))
        .field(ENGINE_NAMED(chapter3))
        .field(ENGINE_NAMED(chapter4))
        .field(ENGINE_NAMED(chapter5))
        .field(ENGINE_NAMED(chapter6))
        .field(ENGINE_NAMED(leftButton))
        .field(ENGINE_NAMED(rightButton))
        .field(ENGINE_NAMED(loadingPanel))
        .field(ENGINE_NAMED(loadingScript))
        .field(ENGINE_NAMED(locks))
        .field(ENGINE_NAMED(cam))
        .field(ENGINE_NAMED(goldBuy))
        .field(ENGINE_NAMED(clickSound))
        .field(ENGINE_NAMED(adManager));
}

}  // namespace ridgeline

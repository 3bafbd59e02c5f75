/*
 * Turns a star press into lit highlights and one of two endings. One to three stars swap the later
 * button for the thank-you note and hide the dialog a second later; four or five record the
 * rating, hide the dialog at once and open the store page after the same wait.
 */
#include "game/battle/rate_scene.h"

#include "engine/core/engine.h"
#include "game/data/profile_keys.h"

using namespace engine;

namespace ridgeline {

bool offersRating(int level) {
    return level == 3 || level == 10 || level == 25 || level == 40 || level == 60;
}

void RateScene::light(int count) {
    // The list's size also bounds the loop: with three entries, a count of 5 stops after index 2.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i)
        if (Object* star = stars[static_cast<std::size_t>(i)].get()) star->setActive(true);
}

void RateScene::lowRating(int count) {
    light(count);
    if (Object* o = later.get()) o->setActive(false);
    if (Object* o = thanks.get()) o->setActive(true);
    startRoutine(waiter());
}

void RateScene::highRating(int count) {
    light(count);
    startRoutine(waitRate());
    settings().setInt(keys::rated, 1);
    if (Object* o = rateUS.get()) o->setActive(false);
}

void RateScene::OnLater() {
    if (Object* o = rateUS.get()) o->setActive(false);
}

Routine RateScene::waiter() {
    co_await WaitSeconds{1.0f};
    if (Object* o = rateUS.get()) o->setActive(false);
}

Routine RateScene::waitRate() {
    co_await WaitSeconds{1.0f};
    platform().openUrl(storePage);
}

void RateScene::describe(Describer& d) {
    d.field(ENGINE_NAMED(stars))
        .field(ENGINE_NAMED(later))
        .field(ENGINE_NAMED(thanks))
        .field(ENGINE_NAMED(rateUS));
}

}  // namespace ridgeline

/*
 * Builds the rating dialog in code and wires it to a RateScene placed on the holder. The widgets
 * hang under one modal object, and the references RateScene later switches on and off are filled
 * in as each is made. Star presses and the later button call back into that component. The dialog
 * is returned hidden, so the caller shows it by activating `rateUS`.
 */
#include "game/battle/rate_scene_screen.h"

#include "engine/core/scene.h"
#include "game/battle/rate_scene.h"
#include "game/presentation/house_style.h"
#include "game/presentation/later_delay.h"

using namespace engine;
using namespace engine::ui;
namespace st = ridgeline::style;

namespace ridgeline {

RateScene& buildRatingDialog(Scene& scene, Object& holder) {
    auto& rate = holder.addComponent<RateScene>();
    Object& modal = st::node(scene, holder, "RateUs", st::Place::filling());
    st::backdrop(scene, modal, 0.55f);
    rate.rateUS = &modal;
    Image& box = st::panel(scene, modal, {.anchor = {0.5f, 0.5f}, .size = {560, 150}});
    Object& d = box.object();
    st::text(scene, d, "Enjoying Ridgeline? Rate us",
             {.anchor = {0.5f, 0}, .position = {0, 28}, .size = {520, 36}}, st::font::body);
    for (int i = 0; i < 5; ++i) {
        // Spaces the stars 64 apart around -50, which leaves the right side for the later button:
        // x runs -178, -114, -50, 14, 78.
        float x = (static_cast<float>(i) - 2.0f) * 64.0f - 50.0f;
        Button& star =
            st::button(scene, d, "\u2605", {.anchor = {0.5f, 0}, .position = {x, 90}, .size = {54, 54}},
                       st::ButtonKind::Secondary, st::font::large);
        // The lit star: the same glyph in amber over the button's own.
        Text& lit = st::text(scene, star.object(), "\u2605", st::Place::filling(), st::font::large,
                             st::palette::accent, Align::Center, true);
        lit.object().setActive(false);
        // Appended in star order, because RateScene lights entries from index 0 up to the number
        // of stars given.
        rate.stars.emplace_back(&lit.object());
        // The handlers take no argument, so each star needs its own method; index 0 gives OnStar1,
        // index 4 OnStar5.
        void (RateScene::*handlers[])() = {&RateScene::OnStar1, &RateScene::OnStar2, &RateScene::OnStar3,
                                           &RateScene::OnStar4, &RateScene::OnStar5};
        star.bind(rate, handlers[i], "RateScene.OnStar" + std::to_string(i + 1));
    }
    Button& later =
        st::button(scene, d, "LATER", {.anchor = {0.5f, 0}, .position = {205, 90}, .size = {110, 54}},
                   st::ButtonKind::Secondary, st::font::small);
    later.bind(rate, ENGINE_HANDLER(RateScene, OnLater));
    rate.later = &later.object();
    // Seen first, dismissed after: the later button waits three real seconds.
    later.object().setActive(false);
    modal.addComponent<LaterDelay>().laterButton = &later.object();
    // Shares the later button's place at (205, 90), so a low rating hides that button as it shows
    // this note.
    Text& thanks =
        st::text(scene, d, "Thank you!", {.anchor = {0.5f, 0}, .position = {205, 90}, .size = {140, 54}},
                 st::font::body, st::palette::accent);
    thanks.object().setActive(false);
    rate.thanks = &thanks.object();
    modal.setActive(false);
    return rate;
}

}  // namespace ridgeline

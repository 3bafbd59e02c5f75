// The loading screen between a chosen mission and the battle.
#include "game/app/loading_controller_screen.h"

#include "game/app/loading_controller.h"
#include "game/app/menu_build.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

namespace app {

using namespace presentation;

namespace palette = style::palette;
using engine::ui::Align;

// Builds the panel and the controller's object apart and records both in the MenuBuild; switching
// on the panel alone would show a screen whose bar never moves.
void buildLoadingScreen(MenuBuild& b) {
    Scene& scene = b.scene;
    Object& panel = screen(scene, b.canvas, "LoadingPanel", false);
    b.loadingPanel = &panel;
    Image& base = panel.addComponent<Image>();  // covers every screen and takes the pointer
    base.color = palette::slate;
    hills(scene, panel);

    // The controller sits on its own object, switched on with the panel.
    Object& script = scene.createObject("LoadingScript");
    // LoadingController::start begins the wait at once, so this object has to stay off until a
    // level has been chosen.
    script.setActive(false);
    LoadingController& loading = script.addComponent<LoadingController>();
    b.loadingScript = &script;
    b.loading = &loading;

    caption(scene, panel, "DEPLOYING TO", at({0.5f, 0.5f}, {0, -130}, {400, 28}), Align::Center);
    // The wording is a placeholder: start replaces it through missionText, adding the number when
    // the level is valid.
    Text& mission = style::text(scene, panel, "MISSION", at({0.5f, 0.5f}, {0, -70}, {900, 100}),
                                style::font::title, palette::khaki, Align::Center, true);
    mission.wrap = false;
    loading.missionText = &mission;

    Image& track =
        shape(scene, panel, at({0.5f, 0.5f}, {0, 40}, {640, 20}), palette::slateLight, 10.0f, "Track");
    // The fill covers the whole track, and fillAmount decides how much of it shows, so progress
    // never needs a change of size: 0.5 shows 320 of the 640 units.
    Image& fill = shape(scene, track.object(), Place::filling(), palette::accent, 10.0f, "Progress");
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    loading.progressBar = &fill;
    style::text(scene, panel, "LOADING...", at({0.5f, 0.5f}, {0, 84}, {400, 30}), style::font::body,
                palette::textMuted, Align::Center, true)
        .wrap = false;

    // Left empty because start writes the tip. Anchored to the bottom edge, so it keeps its
    // distance from there on a screen of any height.
    Text& tip = style::text(scene, panel, "", at({0.5f, 1.0f}, {0, -70}, {1000, 40}, {0.5f, 1.0f}),
                            style::font::body, palette::text, Align::Center);
    loading.tipText = &tip;
}

}  // namespace app

}  // namespace ridgeline

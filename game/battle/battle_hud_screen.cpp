/*
 * Builds the parts of the screen that show during the fight and hands references to them to
 * GameplayControl and BattleHud, which work them afterwards. Most parts hang under one
 * "PlayerControls" node, so they can be shown and hidden together, while the mini-map hangs
 * directly under the root. The order of building matters, because later siblings lie over earlier
 * ones.
 */
#include "game/battle/battle_hud_screen.h"

#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "game/battle/battle_hud.h"
#include "game/battle/count_down.h"
#include "game/battle/elapsed_clock.h"
#include "game/battle/gameplay_control.h"
#include "game/presentation/fit_text.h"
#include "game/presentation/house_style.h"
#include "kits/shooter/player_input.h"
#include "kits/touch/touch_button.h"
#include "kits/touch/touch_layout.h"
#include "kits/touch/touch_visibility.h"

using namespace engine;
using namespace engine::ui;
namespace st = ridgeline::style;

namespace ridgeline {

namespace {

Text& hudText(Scene& scene, Object& parent, const std::string& value, const st::Place& place, float size,
              Align align = Align::Center, const Color& color = st::palette::text) {
    Text& t = st::text(scene, parent, value, place, size, color, align, true);
    t.wrap = false;
    return t;
}

// A dark rounded plate behind HUD text so it stays readable over a bright sky.
Object& plate(Scene& scene, Object& parent, const st::Place& place) {
    Image& img = st::image(scene, parent, place, Color(0.05f, 0.07f, 0.06f, 0.55f), {}, "Plate");
    img.cornerRadius = 8.0f;
    img.raycastTarget = false;
    return img.object();
}

// Under everything else of the HUD, so the HUD's buttons stay on top.
void buildTouchControls(Object& controls) {
    touch::TouchLayout layout = touch::buildTouchLayout(controls);
    // Without a touch root the switch button and the visibility component are skipped, and the
    // rest of the HUD is still built.
    Object* touchRoot = layout.root.get();
    if (!touchRoot) return;
    touch::addTouchButton(*touchRoot, shooter::switchWeapon, "SWITCH", {1.0f, 1.0f}, {-480, -150}, 84,
                          touch::ButtonMode::Tap);
    // Shown to touch players, hidden from keyboard-and-mouse ones.
    controls.addComponent<touch::TouchVisibility>().controls = touchRoot;
}

// Top centre.
void buildKillsAndClock(Scene& scene, Object& controls, GameplayControl& gc, int level) {
    // Sized for "22 / 22" beside "10:00" in the large face; longer texts shrink to fit.
    const float plateW = 392.0f, killsW = 150.0f, clockW = 122.0f;
    // Across the 392 units the kills box runs from 92 to 242 and the clock box from 254 to 376,
    // which leaves 12 between them. Changing one width means checking these sums again.
    Object& top = plate(scene, controls,
                        {.anchor = {0.5f, 0}, .position = {0, 14}, .size = {plateW, 50}, .pivot = {0.5f, 0}});
    hudText(scene, top, "KILLS",
            {.anchor = {0, 0.5f}, .position = {16, 0}, .size = {70, 40}, .pivot = {0, 0.5f}}, st::font::small,
            Align::Start, st::palette::textMuted);
    Text& kills =
        hudText(scene, top, "0 / 0",
                {.anchor = {0, 0.5f}, .position = {92, 0}, .size = {killsW, 40}, .pivot = {0, 0.5f}},
                st::font::large, Align::Start, st::palette::accent);
    gc.numberEnemies = &kills;
    Text& clockText =
        hudText(scene, top, "0:00",
                {.anchor = {1, 0.5f}, .position = {-16, 0}, .size = {clockW, 40}, .pivot = {1, 0.5f}},
                st::font::large, Align::End);
    // The fitting width has to equal the width of the text's box, hence the shared constants. The
    // size set when the text was built serves as the upper limit.
    for (auto [text, width] : {std::pair{&kills, killsW}, std::pair{&clockText, clockW}}) {
        FitText& fit = text->object().addComponent<FitText>();
        fit.width = width;
        fit.maxSize = text->fontSize;
    }
    // Added on every level, even where ElapsedClock joins it on the same text; allottedFor(level)
    // decides whether the second one is needed.
    clockText.object().addComponent<CountDown>().text = &clockText;
    // Where no countdown runs, the same place counts the fighting time up.
    if (!CountDown::allottedFor(level)) clockText.object().addComponent<ElapsedClock>().text = &clockText;
}

// Top left; outside the player controls, so it shows and hides on its own.
void buildMinimap(Scene& scene, Object& root, GameplayControl& gc, BattleHud& hud) {
    Object& map =
        plate(scene, root, {.anchor = {0, 0}, .position = {20, 20}, .size = {170, 170}, .pivot = {0, 0}});
    map.setName("Minimap");
    Image& disc =
        st::image(scene, map, st::Place::filling(8), Color(0.18f, 0.24f, 0.18f, 0.85f), {}, "MapDisc");
    // The disc is 170 - 2 * 8 = 154 units wide, so a radius of 77 makes it a full circle. Change
    // the plate's size or the inset and this has to follow.
    disc.cornerRadius = 77.0f;
    disc.raycastTarget = false;
    Image& you =
        st::image(scene, disc.object(), {.size = {12, 12}}, st::palette::accentLight, {}, "PlayerMarker");
    you.cornerRadius = 6.0f;
    you.raycastTarget = false;
    // The disc, not the plate, is the marker area: BattleHud places markers by anchors from 0 to
    // 1, which must span the round map without the plate's border.
    hud.minimapArea = &disc.object();
    hud.playerMarker = &you;
    gc.minimap = &map;
    // BattleHud also skips its marker work while this is inactive, since it checks the area's
    // activeInHierarchy().
    map.setActive(false);  // shown once the enemies are out
}

// Top right.
void buildPauseButton(Scene& scene, Object& controls, GameplayControl& gc) {
    Button& pause = st::button(scene, controls, "II",
                               {.anchor = {1, 0}, .position = {-20, 20}, .size = {64, 64}, .pivot = {1, 0}},
                               st::ButtonKind::Secondary, st::font::large);
    // The same handler that BattleHud calls for Escape, so both ways of pausing behave alike.
    pause.bind(gc, ENGINE_HANDLER(GameplayControl, OnPause));
}

}  // namespace

void buildBattleHudScreen(Scene& scene, Object& root, GameplayControl& gc, BattleHud& hud, int level) {
    Object& controls = st::node(scene, root, "PlayerControls", st::Place::filling());
    gc.playerControls = &controls;
    buildTouchControls(controls);
    buildKillsAndClock(scene, controls, gc, level);
    buildMinimap(scene, root, gc, hud);
    buildPauseButton(scene, controls, gc);
}

}  // namespace ridgeline

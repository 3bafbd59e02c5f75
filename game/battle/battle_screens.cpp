/*
 * Builds the whole battle canvas: the HUD, the pause panel, the two end panels and the loading
 * panel. Each builder makes its objects, binds their buttons to GameplayControl and stores
 * references there, so that the control can show, hide and fill them later. The panels are built
 * once and start hidden, and BattleHud treats an active one as a break in the fight. The parts are
 * built from back to front, with the loading panel last, so that it lies over the others.
 */
#include "game/battle/battle_screens.h"

#include "engine/core/scene.h"
#include "game/battle/battle_hud.h"
#include "game/battle/count_down.h"
#include "game/battle/elapsed_clock.h"
#include "game/battle/gameplay_control.h"
#include "game/combat/last_bullet.h"
#include "game/presentation/house_style.h"
#include "game/presentation/progress_fill.h"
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
    // Counters stay on one line, since a second line would leave the low plate behind them.
    t.wrap = false;
    return t;
}

// A dark rounded plate behind HUD text so it stays readable over a bright sky.
Object& plate(Scene& scene, Object& parent, const st::Place& place) {
    Image& img = st::image(scene, parent, place, Color(0.05f, 0.07f, 0.06f, 0.55f), {}, "Plate");
    img.cornerRadius = 8.0f;
    // The plate is only a background and must not catch touches or clicks meant for something
    // else.
    img.raycastTarget = false;
    return img.object();
}

// Sound and music switches: the "on" picture turns the setting off and the other way round.
void switchPair(Scene& scene, Object& parent, const char* label, float y, ObjectRef& onImage,
                ObjectRef& offImage, GameplayControl& gc, void (GameplayControl::*onHandler)(),
                void (GameplayControl::*offHandler)(), const char* onName, const char* offName) {
    st::text(scene, parent, label, {.anchor = {0.5f, 0.0f}, .position = {-150, y}, .size = {220, 50}},
             st::font::body, st::palette::text, Align::Start);
    // ON and OFF take exactly the same place, so one of them has to be hidden. That is left to
    // GameplayControl, which gets both through `onImage` and `offImage`; nothing is hidden here.
    Button& on =
        st::button(scene, parent, "ON", {.anchor = {0.5f, 0.0f}, .position = {130, y}, .size = {150, 50}});
    // `onHandler` belongs to the picture that reads ON, which is the one pressed while the setting
    // is on.
    on.bind(gc, onHandler, onName);
    Button& off =
        st::button(scene, parent, "OFF", {.anchor = {0.5f, 0.0f}, .position = {130, y}, .size = {150, 50}},
                   st::ButtonKind::Secondary);
    off.bind(gc, offHandler, offName);
    onImage = &on.object();
    offImage = &off.object();
}

// Builds what is seen during the fight. Everything but the mini-map goes under `controls`, so
// hiding that node leaves the map's own state alone.
void buildHud(Scene& scene, Object& root, GameplayControl& gc, BattleHud& hud, int level) {
    Object& controls = st::node(scene, root, "PlayerControls", st::Place::filling());
    gc.playerControls = &controls;

    // Touch controls under everything else of the HUD, so the HUD's buttons stay on top.
    touch::TouchLayout layout = touch::buildTouchLayout(controls);
    // Without a touch root this part is skipped and the remaining HUD is still built.
    if (Object* touchRoot = layout.root.get()) {
        // Placed from the bottom right corner, 480 units to the left and 150 up, so it keeps its
        // distance from that corner on wide and narrow screens.
        touch::addTouchButton(*touchRoot, shooter::controls::switchWeapon, "SWITCH", {1.0f, 1.0f},
                              {-480, -150}, 84, touch::ButtonMode::Tap);
        // Shown to touch players, hidden from keyboard-and-mouse ones.
        controls.addComponent<touch::TouchVisibility>().controls = touchRoot;
    }

    // Kill counter and mission clock, top centre.
    Object& top = plate(scene, controls,
                        {.anchor = {0.5f, 0}, .position = {0, 14}, .size = {300, 50}, .pivot = {0.5f, 0}});
    hudText(scene, top, "KILLS",
            {.anchor = {0, 0.5f}, .position = {16, 0}, .size = {80, 40}, .pivot = {0, 0.5f}}, st::font::small,
            Align::Start, st::palette::textMuted);
    gc.numberEnemies =
        &hudText(scene, top, "0 / 0",
                 {.anchor = {0, 0.5f}, .position = {84, 0}, .size = {100, 40}, .pivot = {0, 0.5f}},
                 st::font::large, Align::Start, st::palette::accent);
    // On the 300 wide plate the clock's box runs from 184 to 284 and the kills box ends at 184, so
    // the two touch without overlapping. Widening either one needs a wider plate.
    Text& clockText =
        hudText(scene, top, "0:00",
                {.anchor = {1, 0.5f}, .position = {-16, 0}, .size = {100, 40}, .pivot = {1, 0.5f}},
                st::font::large, Align::End);
    // CountDown is added on every level; a level without allotted time gets ElapsedClock on the
    // same text as well.
    clockText.object().addComponent<CountDown>().text = &clockText;
    // Where no countdown runs, the same place counts the fighting time up.
    if (!CountDown::allottedFor(level)) clockText.object().addComponent<ElapsedClock>().text = &clockText;

    // Mini-map, top left.
    Object& map =
        plate(scene, root, {.anchor = {0, 0}, .position = {20, 20}, .size = {170, 170}, .pivot = {0, 0}});
    map.setName("Minimap");
    // The plate is 170 wide and the disc is inset by 8 on each side, so it measures 154 and the
    // radius of 77 makes it round. The player's dot follows the same rule: 12 wide, radius 6.
    Image& disc =
        st::image(scene, map, st::Place::filling(8), Color(0.18f, 0.24f, 0.18f, 0.85f), {}, "MapDisc");
    disc.cornerRadius = 77.0f;
    disc.raycastTarget = false;
    Image& you =
        st::image(scene, disc.object(), {.size = {12, 12}}, st::palette::accentLight, {}, "PlayerMarker");
    you.cornerRadius = 6.0f;
    you.raycastTarget = false;
    // Markers are placed by anchors relative to this object, so it has to be the disc itself; with
    // the plate, the rim would fall in the border.
    hud.minimapArea = &disc.object();
    hud.playerMarker = &you;
    gc.minimap = &map;
    // While the map is inactive BattleHud leaves the markers alone, so no enemy markers are made
    // before it is first shown.
    map.setActive(false);  // shown once the enemies are out

    // Pause, top right.
    Button& pause = st::button(scene, controls, "II",
                               {.anchor = {1, 0}, .position = {-20, 20}, .size = {64, 64}, .pivot = {1, 0}},
                               st::ButtonKind::Secondary, st::font::large);
    pause.bind(gc, &GameplayControl::OnPause, "GameplayControl.OnPause");
}

// Builds the pause panel, laid out from both ends of its box: the settings hang from the top edge
// in rows 60 units apart, from 120 to 360, and the buttons are measured up from the bottom edge. A
// new row has to fit between the last one and RESUME, whose top edge is at 660 - 200 - 32 = 428.
void buildPause(Scene& scene, Object& root, GameplayControl& gc) {
    Object& pause = st::node(scene, root, "PausePanel", st::Place::filling());
    st::backdrop(scene, pause, 0.55f);
    Image& box = st::panel(scene, pause, {.size = {640, 660}});
    Object& p = box.object();
    st::title(scene, p, "PAUSED", {.anchor = {0.5f, 0}, .position = {0, 50}, .size = {500, 60}});
    switchPair(scene, p, "Sound", 120, gc.soundOn, gc.soundOff, gc, &GameplayControl::SoundOn,
               &GameplayControl::SoundOff, "GameplayControl.SoundOn", "GameplayControl.SoundOff");
    switchPair(scene, p, "Music", 180, gc.musicOn, gc.musicOff, gc, &GameplayControl::MusicOn,
               &GameplayControl::MusicOff, "GameplayControl.MusicOn", "GameplayControl.MusicOff");
    st::text(scene, p, "Look speed", {.anchor = {0.5f, 0}, .position = {-150, 240}, .size = {220, 50}},
             st::font::body, st::palette::text, Align::Start);
    Slider& slider = st::slider(scene, p, {.anchor = {0.5f, 0}, .position = {110, 240}, .size = {230, 22}},
                                0.0f, 1.0f, 0.4f);
    slider.bind(gc, &GameplayControl::OnMouseSensitivity, "GameplayControl.OnMouseSensitivity");
    // Kept so that GameplayControl can reach the slider itself, besides being called when it
    // moves.
    gc.mouseSlider = &slider;
    st::text(scene, p, "Fire", {.anchor = {0.5f, 0}, .position = {-150, 300}, .size = {220, 50}},
             st::font::body, st::palette::text, Align::Start);
    // The group ties Auto and Manual together as alternatives. Its 240 units hold 110 from the
    // left and 120 from the right, which leaves a gap of 10.
    ToggleGroup& group =
        st::toggleGroup(scene, p, {.anchor = {0.5f, 0}, .position = {110, 300}, .size = {240, 50}});
    Toggle& automatic =
        st::toggle(scene, group.object(), "Auto",
                   {.anchor = {0, 0.5f}, .position = {0, 0}, .size = {110, 44}, .pivot = {0, 0.5f}}, &group);
    Toggle& manual = st::toggle(
        scene, group.object(), "Manual",
        {.anchor = {1, 0.5f}, .position = {0, 0}, .size = {120, 44}, .pivot = {1, 0.5f}}, &group, true);
    // Both toggles call one handler, so the binding does not tell the choices apart; the two
    // references stored below say which toggle is which.
    automatic.bind(gc, &GameplayControl::_ToggleAutoFire, "GameplayControl._ToggleAutoFire");
    manual.bind(gc, &GameplayControl::_ToggleAutoFire, "GameplayControl._ToggleAutoFire");
    gc.autoShootOn = &automatic;
    gc.autoShootOff = &manual;
    Toggle& bulletCam = st::toggle(scene, p, "Bullet camera on the last kill",
                                   {.anchor = {0.5f, 0}, .position = {0, 360}, .size = {420, 44}});
    // This switch is handled by its own component and not by GameplayControl. The component sits
    // on the toggle's object, so the two share one lifetime. The toggle stays outside the group,
    // as it is independent of the fire mode.
    auto& oneShot = bulletCam.object().addComponent<OneShotSwitch>();
    bulletCam.bind(oneShot, &OneShotSwitch::OnToggle, "OneShotSwitch.OnToggle");
    st::button(scene, p, "RESUME", {.anchor = {0.5f, 1}, .position = {0, -200}, .size = {300, 64}},
               st::ButtonKind::Accent)
        .bind(gc, &GameplayControl::OnResume, "GameplayControl.OnResume");
    // The buttons are 270 wide and centred 150 to either side, so they span -285 to -15 and 15 to
    // 285, with 30 units between them and room left in the 640 wide box.
    st::button(scene, p, "RESTART", {.anchor = {0.5f, 1}, .position = {-150, -110}, .size = {270, 60}},
               st::ButtonKind::Secondary)
        .bind(gc, &GameplayControl::OnRestart, "GameplayControl.OnRestart");
    st::button(scene, p, "MAIN MENU", {.anchor = {0.5f, 1}, .position = {150, -110}, .size = {270, 60}},
               st::ButtonKind::Secondary)
        .bind(gc, &GameplayControl::OnMainMenu, "GameplayControl.OnMainMenu");
    // Hidden only after its contents are built. It has to start inactive, or BattleHud::fighting()
    // would answer false from the first update and leave the mouse free.
    pause.setActive(false);
    gc.pausePanel = &pause;
}

// Builds the victory and defeat panels, both hidden. They share the RESTART and MAIN MENU handlers
// with the pause panel, so a change to those handlers affects three places.
void buildEndPanels(Scene& scene, Object& root, GameplayControl& gc) {
    Object& win = st::node(scene, root, "WinPanel", st::Place::filling());
    st::backdrop(scene, win, 0.5f);
    Image& wbox = st::panel(scene, win, {.anchor = {0.5f, 0.5f}, .position = {0, -60}, .size = {640, 360}});
    Object& w = wbox.object();
    st::title(scene, w, "MISSION COMPLETE", {.anchor = {0.5f, 0}, .position = {0, 56}, .size = {600, 60}});
    st::text(scene, w, "Reward", {.anchor = {0.5f, 0}, .position = {0, 118}, .size = {300, 30}},
             st::font::body, st::palette::textMuted);
    // The amount ends just left of the centre and "GOLD" starts just right of it.
    gc.scoreText = &st::text(scene, w, "0", {.anchor = {0.5f, 0}, .position = {-110, 168}, .size = {200, 60}},
                             st::font::heading, st::palette::accent, Align::End, true);
    // The amount's box ends at -110 + 100 = -10 and this one starts at 68 - 60 = 8. The amount is
    // aligned to its end, so longer numbers grow to the left and the word stays where it is.
    st::text(scene, w, "GOLD", {.anchor = {0.5f, 0}, .position = {68, 172}, .size = {120, 50}},
             st::font::body, st::palette::khaki, Align::Start, true);
    // NEXT spans 218 to 282 from the top of the 360 high box and the row below starts at 292, so
    // only 10 units separate them. Making either taller means moving one of them.
    st::button(scene, w, "NEXT", {.anchor = {0.5f, 1}, .position = {0, -110}, .size = {300, 64}},
               st::ButtonKind::Accent)
        .bind(gc, &GameplayControl::OnWinNext, "GameplayControl.OnWinNext");
    st::button(scene, w, "RESTART", {.anchor = {0.5f, 1}, .position = {-150, -40}, .size = {270, 56}},
               st::ButtonKind::Secondary)
        .bind(gc, &GameplayControl::OnRestart, "GameplayControl.OnRestart");
    st::button(scene, w, "MAIN MENU", {.anchor = {0.5f, 1}, .position = {150, -40}, .size = {270, 56}},
               st::ButtonKind::Secondary)
        .bind(gc, &GameplayControl::OnMainMenu, "GameplayControl.OnMainMenu");
    win.setActive(false);
    gc.winPanel = &win;

    Object& lose = st::node(scene, root, "LosePanel", st::Place::filling());
    st::backdrop(scene, lose, 0.6f);
    Image& lbox = st::panel(scene, lose, {.size = {640, 320}});
    Object& l = lbox.object();
    Text& failed =
        st::title(scene, l, "MISSION FAILED", {.anchor = {0.5f, 0}, .position = {0, 60}, .size = {600, 60}});
    // The colour is changed after building, because the title call above is not given one.
    failed.color = st::palette::danger;
    st::text(scene, l, "You were killed in action.",
             {.anchor = {0.5f, 0}, .position = {0, 120}, .size = {560, 40}}, st::font::body,
             st::palette::textMuted);
    st::button(scene, l, "RESTART", {.anchor = {0.5f, 1}, .position = {-150, -60}, .size = {270, 64}},
               st::ButtonKind::Accent)
        .bind(gc, &GameplayControl::OnRestart, "GameplayControl.OnRestart");
    st::button(scene, l, "MAIN MENU", {.anchor = {0.5f, 1}, .position = {150, -60}, .size = {270, 64}},
               st::ButtonKind::Secondary)
        .bind(gc, &GameplayControl::OnMainMenu, "GameplayControl.OnMainMenu");
    lose.setActive(false);
    gc.losePanel = &lose;
}

// Builds the loading panel, whose background fills the screen and hides the fight behind it. It is
// built hidden, and GameplayControl receives it to show when the battle is left.
void buildLoading(Scene& scene, Object& root, GameplayControl& gc) {
    Object& loading = st::node(scene, root, "LoadingPanel", st::Place::filling());
    st::image(scene, loading, st::Place::filling(), st::palette::slate, {}, "LoadingBackground");
    st::title(scene, loading, "LOADING", {.anchor = {0.5f, 0.5f}, .position = {0, -60}, .size = {600, 70}},
              st::font::title);
    Image& track = st::image(scene, loading, {.anchor = {0.5f, 0.5f}, .position = {0, 40}, .size = {560, 18}},
                             st::palette::slateLight, {}, "ProgressTrack");
    track.cornerRadius = 8.0f;
    // The bar is a child of the track and fills it, so resizing the track is enough to resize
    // both. Their corner radii are equal, so the full bar does not stick out at the ends.
    Image& bar =
        st::image(scene, track.object(), st::Place::filling(), st::palette::accent, {}, "ProgressBar");
    // Makes the bar fill from side to side, so its fill amount shows as length while its rectangle
    // stays the same.
    bar.fillMethod = FillMethod::Horizontal;
    bar.cornerRadius = 8.0f;
    auto& fill = bar.object().addComponent<ProgressFill>();
    fill.seconds = 4.0f;
    fill.realTime = true;  // the battle's way out waits in real time, with game time stopped
    st::text(scene, loading, "Tip: crouch behind cover to reload in safety.",
             {.anchor = {0.5f, 0.5f}, .position = {0, 100}, .size = {900, 40}}, st::font::body,
             st::palette::textMuted);
    loading.setActive(false);
    gc.loadingPanel = &loading;
}

}  // namespace

// Builds the canvas and returns its BattleHud, which the scene's object owns. The `player` of that
// component is not set here; until it is, fighting() answers false, so Escape does not pause, the
// mouse stays free and the map is not updated.
BattleScreens buildBattleScreens(Scene& scene, GameplayControl& gc, int level) {
    // Above the kit's HUD (sort order 5), so the panels cover its crosshair and counters.
    Canvas& canvas = st::canvas(scene, "BattleCanvas", 10);
    Object& root = canvas.object();
    // The parts below are anchored to this rectangle, so it has to cover the canvas before their
    // corner and centre positions mean the screen's.
    root.addComponent<Rect>().fill();
    // Sits on the root and not on a panel, so it keeps running while the panels and the player
    // controls are shown and hidden.
    auto& hud = root.addComponent<BattleHud>();
    hud.control = &gc;
    buildHud(scene, root, gc, hud, level);
    buildPause(scene, root, gc);
    buildEndPanels(scene, root, gc);
    buildLoading(scene, root, gc);
    return {&hud};
}

}  // namespace ridgeline

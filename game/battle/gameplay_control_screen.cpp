/*
 * Builds the battle canvas in code and ties it to the controller in both directions. Buttons,
 * sliders and toggles are bound to the controller's handlers, and the objects and texts it must
 * switch or write are stored in its fields. The end panels also feed a BattleReport, which
 * receives pointers to the texts and the bar it fills in. The pause, victory, defeat and loading
 * panels are built up front and left inactive, so that during the fight the controller merely
 * switches them on.
 */
#include "game/battle/gameplay_control_screen.h"

#include <span>

#include "engine/core/scene.h"
#include "game/app/main_menu_ui_screen.h"
#include "game/battle/battle_hud.h"
#include "game/battle/battle_hud_screen.h"
#include "game/battle/battle_report.h"
#include "game/battle/gameplay_control.h"
#include "game/combat/one_shot_switch.h"
#include "game/presentation/house_style.h"
#include "game/presentation/progress_fill.h"

using namespace engine;
using namespace engine::ui;
namespace st = ridgeline::style;

namespace ridgeline {

namespace {

// One of the buttons along the bottom of a panel.
struct PanelButton {
    const char* label;
    Vec2 position;
    Vec2 size;
    st::ButtonKind kind;
    // A member function of the controller taking no arguments. ENGINE_HANDLER supplies this field
    // and the name after it, so the two cannot drift apart.
    void (GameplayControl::*handler)();
    const char* handlerName;
};

// Positions count from the middle of the panel's bottom edge, with negative y going up. The panel
// may thus change height without its buttons leaving the bottom.
void addButtons(Scene& scene, Object& panel, GameplayControl& gc, std::span<const PanelButton> buttons) {
    for (const PanelButton& b : buttons)
        st::button(scene, panel, b.label, {.anchor = {0.5f, 1}, .position = b.position, .size = b.size},
                   b.kind)
            .bind(gc, b.handler, b.handlerName);
}

// RESUME sits alone above a row of two. Those are 270 wide and centred at -150 and 150, so they
// span -285 to -15 and 15 to 285, leaving a gap of 30 between them.
constexpr PanelButton pauseButtons[] = {
    {"RESUME", {0, -180}, {300, 64}, st::ButtonKind::Accent, ENGINE_HANDLER(GameplayControl, OnResume)},
    {"RESTART",
     {-150, -110},
     {270, 60},
     st::ButtonKind::Secondary,
     ENGINE_HANDLER(GameplayControl, OnRestart)},
    {"MAIN MENU",
     {150, -110},
     {270, 60},
     st::ButtonKind::Secondary,
     ENGINE_HANDLER(GameplayControl, OnMainMenu)},
};
// RESTART here replays the level just won: OnWinNext is what moves the stored level on, and this
// button does not go through it.
constexpr PanelButton winButtons[] = {
    {"NEXT", {0, -110}, {300, 64}, st::ButtonKind::Accent, ENGINE_HANDLER(GameplayControl, OnWinNext)},
    {"RESTART",
     {-150, -40},
     {270, 56},
     st::ButtonKind::Secondary,
     ENGINE_HANDLER(GameplayControl, OnRestart)},
    {"MAIN MENU",
     {150, -40},
     {270, 56},
     st::ButtonKind::Secondary,
     ENGINE_HANDLER(GameplayControl, OnMainMenu)},
};
// With no next level to offer, RESTART takes the accent colour that NEXT has on the victory panel.
constexpr PanelButton loseButtons[] = {
    {"RESTART", {-150, -60}, {270, 64}, st::ButtonKind::Accent, ENGINE_HANDLER(GameplayControl, OnRestart)},
    {"MAIN MENU",
     {150, -60},
     {270, 64},
     st::ButtonKind::Secondary,
     ENGINE_HANDLER(GameplayControl, OnMainMenu)},
};

// The settings rows are the menu's own, so both panels read alike; only the bullet camera
// is the battle's.
void buildPause(Scene& scene, Object& root, GameplayControl& gc) {
    // A full-screen node that holds the settings box. The controller switches this outer node,
    // which takes the box and its rows along.
    Object& pause = st::node(scene, root, "PausePanel", st::Place::filling());
    Object& p = app::settingsBox(scene, pause, "Pause", "PAUSED", {720, 690});
    // Row height plus a gap of 8. Rows are placed at firstRowY plus a whole number of steps, so a
    // new row means raising the multipliers below it and checking the box height against the
    // buttons.
    const float step = app::rowHeight + 8.0f;
    const app::SwitchRow sound = app::switchRow(scene, p, "SOUND", "Sound", app::firstRowY);
    // The "on" button calls SoundOn, which turns sound off: it is the button shown while sound is
    // on. Swapping the two bindings would leave both buttons without effect, each storing the
    // state already in force.
    sound.on->bind(gc, ENGINE_HANDLER(GameplayControl, SoundOn));
    sound.off->bind(gc, ENGINE_HANDLER(GameplayControl, SoundOff));
    // AdjustSound shows one of these two objects and hides the other, so the fields must hold the
    // buttons' own objects and not the row.
    gc.soundOn = &sound.on->object();
    gc.soundOff = &sound.off->object();
    const app::SwitchRow music = app::switchRow(scene, p, "MUSIC", "Music", app::firstRowY + step);
    music.on->bind(gc, ENGINE_HANDLER(GameplayControl, MusicOn));
    music.off->bind(gc, ENGINE_HANDLER(GameplayControl, MusicOff));
    gc.musicOn = &music.on->object();
    gc.musicOff = &music.off->object();
    const app::SensitivityRow look = app::sensitivityRow(scene, p, app::firstRowY + 2 * step);
    look.slider->bind(gc, ENGINE_HANDLER(GameplayControl, OnMouseSensitivity));
    // The controller needs the slider twice: start sets it from the stored sensitivity, and
    // OnMouseSensitivity reads the new value from it.
    gc.mouseSlider = look.slider;
    const app::FireModeRow fire = app::fireModeRow(scene, p, app::firstRowY + 3 * step);
    // Both toggles share one handler, which looks at autoShootOn and autoShootOff to see which is
    // on. Both fields therefore have to be set below.
    fire.automatic->bind(gc, ENGINE_HANDLER(GameplayControl, _ToggleAutoFire));
    fire.manual->bind(gc, ENGINE_HANDLER(GameplayControl, _ToggleAutoFire));
    gc.autoShootOn = fire.automatic;
    gc.autoShootOff = fire.manual;
    Toggle& bulletCam = st::toggle(
        scene, p, "BULLET CAMERA ON THE LAST KILL",
        {.anchor = {0.5f, 0}, .position = {0, app::firstRowY + 4 * step + 28.0f}, .size = {520, 44}});
    // This switch is not the controller's business: the component sits on the toggle's own object
    // and handles the toggle itself.
    auto& oneShot = bulletCam.object().addComponent<OneShotSwitch>();
    bulletCam.bind(oneShot, ENGINE_HANDLER(OneShotSwitch, OnToggle));
    addButtons(scene, p, gc, pauseButtons);
    // Hidden until OnPauseOut switches it on.
    pause.setActive(false);
    gc.pausePanel = &pause;
}

// One figure of the victory's row: a small label over its value.
Text& figure(Scene& scene, Object& box, const char* label, float x, float y) {
    // Larger than the house's small size: on a phone the panel is half as tall as here.
    st::text(scene, box, label, {.anchor = {0.5f, 0}, .position = {x, y}, .size = {150, 26}}, 20.0f,
             st::palette::textMuted);
    // Starts empty and is returned so that the caller can hand it to the report. The label above
    // it is fixed text and needs no reference.
    Text& value = st::text(scene, box, "", {.anchor = {0.5f, 0}, .position = {x, y + 32}, .size = {150, 40}},
                           st::font::large, st::palette::text, Align::Center, true);
    // Keeps the value on one line, as its box is just 40 high.
    value.wrap = false;
    return value;
}

void buildEndPanels(Scene& scene, Object& root, GameplayControl& gc) {
    // The figures of the fight: gathered all battle long on the controller's object, which
    // stays active while the panels come and go.
    auto& report = gc.object().addComponent<BattleReport>();

    Object& win = st::node(scene, root, "WinPanel", st::Place::filling());
    st::backdrop(scene, win, 0.5f);
    Image& wbox = st::panel(scene, win, {.anchor = {0.5f, 0.5f}, .position = {0, -20}, .size = {640, 460}});
    Object& w = wbox.object();
    st::title(scene, w, "MISSION COMPLETE", {.anchor = {0.5f, 0}, .position = {0, 56}, .size = {600, 60}});
    st::text(scene, w, "Reward", {.anchor = {0.5f, 0}, .position = {0, 118}, .size = {300, 30}},
             st::font::body, st::palette::textMuted);
    // The amount ends just left of the centre and "GOLD" starts just right of it.
    gc.scoreText = &st::text(scene, w, "0", {.anchor = {0.5f, 0}, .position = {-110, 168}, .size = {200, 60}},
                             st::font::heading, st::palette::accent, Align::End, true);
    st::text(scene, w, "GOLD", {.anchor = {0.5f, 0}, .position = {68, 172}, .size = {120, 50}},
             st::font::body, st::palette::khaki, Align::Start, true);
    // The four figures share one row. Their columns are 150 wide and 150 apart, from -225 to 225,
    // so they meet without overlapping and span 600 of the panel's 640.
    constexpr float figuresY = 228.0f;
    report.timeText = &figure(scene, w, "TIME", -225, figuresY);
    report.accuracyText = &figure(scene, w, "ACCURACY", -75, figuresY);
    report.headshotsText = &figure(scene, w, "HEADSHOTS", 75, figuresY);
    report.healthText = &figure(scene, w, "HEALTH LEFT", 225, figuresY);
    addButtons(scene, w, gc, winButtons);
    win.setActive(false);
    // RateChance shows the panel through this field, after it has written the reward into
    // scoreText.
    gc.winPanel = &win;

    Object& lose = st::node(scene, root, "LosePanel", st::Place::filling());
    st::backdrop(scene, lose, 0.6f);
    Image& lbox = st::panel(scene, lose, {.size = {640, 450}});
    Object& l = lbox.object();
    // The title comes in the house colour; the reference is kept so that the next statement can
    // turn it to the danger colour.
    Text& failed =
        st::title(scene, l, "MISSION FAILED", {.anchor = {0.5f, 0}, .position = {0, 60}, .size = {600, 60}});
    failed.color = st::palette::danger;
    st::text(scene, l, "You were killed in action.",
             {.anchor = {0.5f, 0}, .position = {0, 120}, .size = {560, 40}}, st::font::body,
             st::palette::textMuted);
    // How close it was: the kills against the level's count, in words and as a bar.
    report.progressText =
        &st::text(scene, l, "", {.anchor = {0.5f, 0}, .position = {0, 166}, .size = {560, 36}},
                  st::font::body, st::palette::text, Align::Center, true);
    Image& track = st::image(scene, l, {.anchor = {0.5f, 0}, .position = {0, 200}, .size = {420, 14}},
                             st::palette::slateLight, {}, "KillsTrack");
    track.cornerRadius = 7.0f;
    // A child that fills the track, so the bar takes its size from there and fillAmount alone
    // decides how much of it shows.
    Image& bar = st::image(scene, track.object(), st::Place::filling(), st::palette::accent, {}, "KillsBar");
    bar.fillMethod = FillMethod::Horizontal;
    // Empty until the report sets it; at 0.5 half of the track's 420 would be covered.
    bar.fillAmount = 0.0f;
    bar.cornerRadius = 7.0f;
    report.progressBar = &bar;
    Text& hint = st::text(scene, l, "", {.anchor = {0.5f, 0}, .position = {0, 264}, .size = {580, 84}},
                          st::font::body, st::palette::khaki);
    // The hint may run to more than one line, hence wrapping and a box 84 high, more than twice
    // the height of the progress line.
    hint.wrap = true;
    report.hintText = &hint;
    addButtons(scene, l, gc, loseButtons);
    lose.setActive(false);
    gc.losePanel = &lose;
}

// The controller's ways out, to the menu, a restart or the next level, share this panel. Its
// background fills the whole screen and covers the fight and whichever panel was open.
void buildLoading(Scene& scene, Object& root, GameplayControl& gc) {
    Object& loading = st::node(scene, root, "LoadingPanel", st::Place::filling());
    st::image(scene, loading, st::Place::filling(), st::palette::slate, {}, "LoadingBackground");
    st::title(scene, loading, "LOADING", {.anchor = {0.5f, 0.5f}, .position = {0, -60}, .size = {600, 70}},
              st::font::title);
    Image& track = st::image(scene, loading, {.anchor = {0.5f, 0.5f}, .position = {0, 40}, .size = {560, 18}},
                             st::palette::slateLight, {}, "ProgressTrack");
    track.cornerRadius = 8.0f;
    Image& bar =
        st::image(scene, track.object(), st::Place::filling(), st::palette::accent, {}, "ProgressBar");
    bar.fillMethod = FillMethod::Horizontal;
    bar.cornerRadius = 8.0f;
    // The component sits on the bar's own object and drives its fill; the controller takes no part
    // in the progress.
    auto& fill = bar.object().addComponent<ProgressFill>();
    // Equal to the real-time wait in GameplayControl::loadingWait. Change the two together, or the
    // bar will fill too early or be cut off when the scene loads.
    fill.seconds = 4.0f;
    fill.realTime = true;  // the battle's way out waits in real time, with game time stopped
    st::text(scene, loading, "Tip: crouch behind cover to reload in safety.",
             {.anchor = {0.5f, 0.5f}, .position = {0, 100}, .size = {900, 40}}, st::font::body,
             st::palette::textMuted);
    loading.setActive(false);
    gc.loadingPanel = &loading;
}

}  // namespace

// Creates the canvas and its parts, and returns the HUD for the caller to use. The level number
// matters to the HUD alone; the panels are the same on all levels.
BattleScreens buildGameplayControlScreen(Scene& scene, GameplayControl& gc, int level) {
    // Above the kit's HUD (sort order 5), so the panels cover its crosshair and counters.
    Canvas& canvas = st::canvas(scene, "BattleCanvas", 10);
    Object& root = canvas.object();
    // Stretches the root over the canvas, since the panels below are placed to fill their parent.
    root.addComponent<Rect>().fill();
    auto& hud = root.addComponent<BattleHud>();
    // Set before the HUD's screen is built, so the component already knows its controller when the
    // builder receives it.
    hud.control = &gc;
    buildBattleHudScreen(scene, root, gc, hud, level);
    buildPause(scene, root, gc);
    buildEndPanels(scene, root, gc);
    buildLoading(scene, root, gc);
    return {&hud};
}

}  // namespace ridgeline

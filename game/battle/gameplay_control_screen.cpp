#include "game/battle/gameplay_control_screen.h"

#include <span>

#include "engine/core/scene.h"
#include "game/battle/battle_hud.h"
#include "game/battle/battle_hud_screen.h"
#include "game/battle/gameplay_control.h"
#include "game/combat/one_shot_switch.h"
#include "game/presentation/house_style.h"
#include "game/presentation/progress_fill.h"

using namespace engine;
using namespace engine::ui;
namespace st = ridgeline::style;

namespace ridgeline {

namespace {

// The label at the left of one of the pause panel's setting rows.
void rowLabel(Scene& scene, Object& panel, const char* label, float y) {
    st::text(scene, panel, label, {.anchor = {0.5f, 0.0f}, .position = {-150, y}, .size = {220, 50}},
             st::font::body, st::palette::text, Align::Start);
}

// One of the buttons along the bottom of a panel.
struct PanelButton {
    const char* label;
    Vec2 position;
    Vec2 size;
    st::ButtonKind kind;
    void (GameplayControl::*handler)();
    const char* handlerName;
};

void addButtons(Scene& scene, Object& panel, GameplayControl& gc, std::span<const PanelButton> buttons) {
    for (const PanelButton& b : buttons)
        st::button(scene, panel, b.label, {.anchor = {0.5f, 1}, .position = b.position, .size = b.size},
                   b.kind)
            .bind(gc, b.handler, b.handlerName);
}

constexpr PanelButton pauseButtons[] = {
    {"RESUME", {0, -200}, {300, 64}, st::ButtonKind::Accent, ENGINE_HANDLER(GameplayControl, OnResume)},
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
constexpr PanelButton loseButtons[] = {
    {"RESTART", {-150, -60}, {270, 64}, st::ButtonKind::Accent, ENGINE_HANDLER(GameplayControl, OnRestart)},
    {"MAIN MENU",
     {150, -60},
     {270, 64},
     st::ButtonKind::Secondary,
     ENGINE_HANDLER(GameplayControl, OnMainMenu)},
};

// Sound and music switches: the "on" picture turns the setting off and the other way round.
void switchPair(Scene& scene, Object& parent, const char* label, float y, ObjectRef& onImage,
                ObjectRef& offImage, GameplayControl& gc, void (GameplayControl::*onHandler)(),
                void (GameplayControl::*offHandler)(), const char* onName, const char* offName) {
    rowLabel(scene, parent, label, y);
    Button& on =
        st::button(scene, parent, "ON", {.anchor = {0.5f, 0.0f}, .position = {130, y}, .size = {150, 50}});
    on.bind(gc, onHandler, onName);
    Button& off =
        st::button(scene, parent, "OFF", {.anchor = {0.5f, 0.0f}, .position = {130, y}, .size = {150, 50}},
                   st::ButtonKind::Secondary);
    off.bind(gc, offHandler, offName);
    onImage = &on.object();
    offImage = &off.object();
}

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
    rowLabel(scene, p, "Look speed", 240);
    Slider& slider = st::slider(scene, p, {.anchor = {0.5f, 0}, .position = {110, 240}, .size = {230, 22}},
                                0.0f, 1.0f, 0.4f);
    slider.bind(gc, ENGINE_HANDLER(GameplayControl, OnMouseSensitivity));
    gc.mouseSlider = &slider;
    rowLabel(scene, p, "Fire", 300);
    ToggleGroup& group =
        st::toggleGroup(scene, p, {.anchor = {0.5f, 0}, .position = {110, 300}, .size = {240, 50}});
    Toggle& automatic =
        st::toggle(scene, group.object(), "Auto",
                   {.anchor = {0, 0.5f}, .position = {0, 0}, .size = {110, 44}, .pivot = {0, 0.5f}}, &group);
    Toggle& manual = st::toggle(
        scene, group.object(), "Manual",
        {.anchor = {1, 0.5f}, .position = {0, 0}, .size = {120, 44}, .pivot = {1, 0.5f}}, &group, true);
    automatic.bind(gc, ENGINE_HANDLER(GameplayControl, _ToggleAutoFire));
    manual.bind(gc, ENGINE_HANDLER(GameplayControl, _ToggleAutoFire));
    gc.autoShootOn = &automatic;
    gc.autoShootOff = &manual;
    Toggle& bulletCam = st::toggle(scene, p, "Bullet camera on the last kill",
                                   {.anchor = {0.5f, 0}, .position = {0, 360}, .size = {420, 44}});
    auto& oneShot = bulletCam.object().addComponent<OneShotSwitch>();
    bulletCam.bind(oneShot, ENGINE_HANDLER(OneShotSwitch, OnToggle));
    addButtons(scene, p, gc, pauseButtons);
    pause.setActive(false);
    gc.pausePanel = &pause;
}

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
    st::text(scene, w, "GOLD", {.anchor = {0.5f, 0}, .position = {68, 172}, .size = {120, 50}},
             st::font::body, st::palette::khaki, Align::Start, true);
    addButtons(scene, w, gc, winButtons);
    win.setActive(false);
    gc.winPanel = &win;

    Object& lose = st::node(scene, root, "LosePanel", st::Place::filling());
    st::backdrop(scene, lose, 0.6f);
    Image& lbox = st::panel(scene, lose, {.size = {640, 320}});
    Object& l = lbox.object();
    Text& failed =
        st::title(scene, l, "MISSION FAILED", {.anchor = {0.5f, 0}, .position = {0, 60}, .size = {600, 60}});
    failed.color = st::palette::danger;
    st::text(scene, l, "You were killed in action.",
             {.anchor = {0.5f, 0}, .position = {0, 120}, .size = {560, 40}}, st::font::body,
             st::palette::textMuted);
    addButtons(scene, l, gc, loseButtons);
    lose.setActive(false);
    gc.losePanel = &lose;
}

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

BattleScreens buildGameplayControlScreen(Scene& scene, GameplayControl& gc, int level) {
    // Above the kit's HUD (sort order 5), so the panels cover its crosshair and counters.
    Canvas& canvas = st::canvas(scene, "BattleCanvas", 10);
    Object& root = canvas.object();
    root.addComponent<Rect>().fill();
    auto& hud = root.addComponent<BattleHud>();
    hud.control = &gc;
    buildBattleHudScreen(scene, root, gc, hud, level);
    buildPause(scene, root, gc);
    buildEndPanels(scene, root, gc);
    buildLoading(scene, root, gc);
    return {&hud};
}

}  // namespace ridgeline

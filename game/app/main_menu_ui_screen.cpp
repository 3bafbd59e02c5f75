// The backdrop every menu screen stands on, the two halves of the main menu and the dialogs
// over it: settings and the quit question.
#include "game/app/main_menu_ui_screen.h"

#include "game/app/main_menu_ui.h"
#include "game/app/main_ui_controller.h"
#include "game/app/menu_build.h"
#include "game/app/slider_readout.h"
#include "game/arsenal/update_gold.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"
#include "game/quality/graphics_choice.h"

namespace ridgeline {

namespace app {

using namespace presentation;

namespace palette = style::palette;
using engine::Color;
using engine::Ref;
using engine::ui::Align;
using style::ButtonKind;

void buildBackground(MenuBuild& b) {
    Scene& scene = b.scene;
    Object& bg = style::node(scene, b.canvas, "Background", Place::filling());
    Image& base = bg.addComponent<Image>();
    base.color = palette::slate;
    // The backdrop fills the canvas, so it is kept from catching pointer presses.
    base.raycastTarget = false;
    hills(scene, bg);
}

// Needs `b.menu`, `b.controller` and `b.gold` set beforehand, as they are used without a check.
// Handlers go to two components: play, settings, quit and the links to MainMenuUI, the other
// entries to MainUIController. The texts and bars that change at run time are handed to the
// component that updates them.
void buildMainMenu(MenuBuild& b) {
    Scene& scene = b.scene;
    MainMenuUI& menu = *b.menu;
    MainUIController& controller = *b.controller;

    // ---- first half: the title, the way into battle and the campaign card ----
    Object& main1 = screen(scene, b.canvas, "MainPanel1", true);
    // Published in `b` so that screens built later can refer to this half.
    b.mainPanel1 = &main1;
    style::text(scene, main1, "RIDGELINE", topLeft({96, 96}, {700, 110}), style::font::title * 1.35f,
                palette::khaki, Align::Start, true)
        .wrap = false;
    shape(scene, main1, topLeft({100, 212}, {140, 6}), palette::accent, 3.0f, "Underline");
    style::text(scene, main1, "FRONTLINE OPERATIONS", topLeft({256, 198}, {520, 34}), style::font::body,
                palette::textMuted, Align::Start, true)
        .wrap = false;

    // The left column's edge and width. SHOP and SPIN WHEEL share one row of it: each is 380 / 2 -
    // 8 = 182 wide, the first spans 96 to 278 and the second 294 to 476, which leaves a gap of 16
    // and ends flush with the full-width buttons.
    const float x = 96.0f, w = 380.0f;
    style::button(scene, main1, "PLAY", topLeft({x, 270}, {w, 84}), ButtonKind::Accent, style::font::heading)
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnPlay));
    style::button(scene, main1, "ARSENAL", topLeft({x, 372}, {w, 64}))
        .bind(controller, ENGINE_HANDLER(MainUIController, OnArsenal));
    style::button(scene, main1, "SHOP", topLeft({x, 452}, {w * 0.5f - 8, 64}), ButtonKind::Secondary)
        .bind(controller, ENGINE_HANDLER(MainUIController, OnShop));
    style::button(scene, main1, "SPIN WHEEL", topLeft({x + w * 0.5f + 8, 452}, {w * 0.5f - 8, 64}),
                  ButtonKind::Secondary)
        .bind(controller, ENGINE_HANDLER(MainUIController, OnSpinWheel));
    auto& briefing =
        style::button(scene, main1, "BRIEFING", topLeft({x, 532}, {w, 64}), ButtonKind::Secondary);
    briefing.bind(controller, ENGINE_HANDLER(MainUIController, OnMission));
    // MainUIController::update() shows and hides this object every frame, and writes the mission
    // number into the label found below.
    controller.missionButton = &briefing.object();
    if (Object* label = briefing.object().findChild("Label")) {
        auto* t = label->getComponent<Text>();
        t->color = palette::accentLight;
        controller.missionButtonLabel = t;
    }
    briefing.object().setActive(false);  // until "LevelCount" holds a level

    // The campaign card on the right.
    Image& card =
        style::panel(scene, main1, at({1.0f, 0.0f}, {-40, 150}, {500, 410}, {1.0f, 0.0f}), "CampaignCard");
    // Positions from here on are relative to the card. With a margin of 36 on both sides, its
    // width of 500 leaves 428 for the stage and the progress track.
    Object& c = card.object();
    caption(scene, c, "OPERATION", topLeft({36, 28}, {300, 24}));
    style::text(scene, c, "RIDGELINE", topLeft({36, 52}, {420, 52}), style::font::heading, palette::text,
                Align::Start, true)
        .wrap = false;
    Image& stage = shape(scene, c, topLeft({36, 118}, {428, 150}), stageColor, 8.0f, "Stage");
    weaponPicture(scene, stage.object(), at({0.5f, 0.5f}, {0, 4}, {390, 130}), WeaponLook::ScopedRifle,
                  "Picture");
    caption(scene, c, "CAMPAIGN", topLeft({36, 290}, {200, 24}));
    // The text is a placeholder until MainUIController::update() writes the levels won and the
    // level count.
    Text& won = style::text(scene, c, "0 / 60", topLeft({264, 284}, {200, 34}), style::font::large,
                            palette::text, Align::End, true);
    won.wrap = false;
    controller.campaignText = &won;
    Image& track = shape(scene, c, topLeft({36, 326}, {428, 14}), palette::slateLight, 7.0f, "CampaignTrack");
    Image& fill = shape(scene, track.object(), Place::filling(), palette::accent, 7.0f, "CampaignFill");
    // The fill covers the whole track and is cut off horizontally by `fillAmount`, which the
    // controller sets to won / last: 15 of 60 levels gives 0.25, a quarter of the track.
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    controller.campaignBar = &fill;
    style::text(scene, c, "Six chapters. Victories pay up to 700 gold.", topLeft({36, 348}, {428, 36}),
                style::font::small, palette::textMuted, Align::Start);

    // ---- second half: balance, settings and quit along the top, links along the bottom ----
    Object& main2 = screen(scene, b.canvas, "MainPanel2", true);
    b.mainPanel2 = &main2;
    // Offsets in this row are right edges measured from the screen's right side. QUIT ends at -40
    // and is 176 wide, so SETTINGS at -232 stands 16 to its left; a wider button means moving its
    // neighbours too.
    b.gold->mainGold = &goldCounter(scene, main2, at({1.0f, 0.0f}, {-412, 36}, {210, 56}, {1.0f, 0.0f}));
    style::button(scene, main2, "SETTINGS", at({1.0f, 0.0f}, {-232, 36}, {176, 56}, {1.0f, 0.0f}),
                  ButtonKind::Secondary)
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnSetting));
    // Opens the quit question; the game ends only from that dialog's YES.
    style::button(scene, main2, "QUIT", at({1.0f, 0.0f}, {-40, 36}, {176, 56}, {1.0f, 0.0f}),
                  ButtonKind::Secondary)
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnEXitGame));

    // The links are laid out from the right corner leftwards. Each further one moves by linkW + 16
    // = 206, giving right edges at -40, -246 and -452.
    const float linkY = -40.0f, linkW = 190.0f, linkH = 48.0f;
    style::button(scene, main2, "RATE US", at({1.0f, 1.0f}, {-40, linkY}, {linkW, linkH}, {1.0f, 1.0f}),
                  ButtonKind::Secondary, style::font::small)
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnRateUs));
    style::button(scene, main2, "MORE GAMES",
                  at({1.0f, 1.0f}, {-40 - (linkW + 16), linkY}, {linkW, linkH}, {1.0f, 1.0f}),
                  ButtonKind::Secondary, style::font::small)
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnMoreGames));
    style::button(scene, main2, "PRIVACY",
                  at({1.0f, 1.0f}, {-40 - 2 * (linkW + 16), linkY}, {linkW, linkH}, {1.0f, 1.0f}),
                  ButtonKind::Secondary, style::font::small)
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnPriva));
}

namespace {

// Labels start 56 from the box's left edge, matching the 56 that the switch, sensitivity and
// fire-mode rows keep free on the right. Wrapping is off so that a label stays on one line of its
// row.
Text& rowLabel(Scene& scene, Object& box, const std::string& label, float y) {
    Text& t = style::text(scene, box, label, topLeft({56, y}, {300, rowHeight}), style::font::body,
                          palette::text, Align::Start, true);
    t.wrap = false;
    return t;
}

}  // namespace

// Title and rule follow the box's width: 720 gives a title 600 wide and a rule 588 wide. Their
// heights are fixed, with the rule at 96, so rows placed from `firstRowY` = 116 clear it. The
// caller adds the rows to the returned box.
Object& settingsBox(Scene& scene, Object& root, const std::string& name, const std::string& title,
                    engine::Vec2 size) {
    Object& box = dialog(scene, root, name, size);
    style::title(scene, box, title, at({0.5f, 0.0f}, {0, 52}, {size.x - 120.0f, 56}));
    shape(scene, box, at({0.5f, 0.0f}, {0, 96}, {size.x - 132.0f, 2}), palette::khakiDark, 0.0f, "Rule");
    return box;
}

// Both pictures are created at the same place, one over the other. The row does not choose between
// them: the caller has to keep exactly one active, as MainMenuUI::setSwitchPictures() does for the
// main menu.
SwitchRow switchRow(Scene& scene, Object& box, const std::string& label, const std::string& name, float y) {
    rowLabel(scene, box, label, y);
    const Place place = at({1.0f, 0.0f}, {-56, y}, {150, rowHeight}, {1.0f, 0.0f});
    return {&switchPicture(scene, box, place, true, name + "On"),
            &switchPicture(scene, box, place, false, name + "Off")};
}

// The 16-tall slider sits 20 below the row's top, which centres it in the 56 of the row. The value
// text spans 126 to 56 from the right edge and the slider ends at 140, so 14 stays free between
// them. The 0.4 and the "0.40" are matching start values; in the main menu, start() replaces both
// with the stored sensitivity.
SensitivityRow sensitivityRow(Scene& scene, Object& box, float y) {
    rowLabel(scene, box, "LOOK SENSITIVITY", y);
    auto& slider = style::slider(scene, box, at({1.0f, 0.0f}, {-140, y + 20.0f}, {240, 16}, {1.0f, 0.0f}),
                                 MainMenuUI::sensitivityMin, MainMenuUI::sensitivityMax, 0.4f);
    Text& value = style::text(scene, box, "0.40", at({1.0f, 0.0f}, {-56, y}, {70, rowHeight}, {1.0f, 0.0f}),
                              style::font::body, palette::accentLight, Align::End, true);
    value.wrap = false;
    SliderReadout& readout = value.object().addComponent<SliderReadout>();
    readout.slider = &slider;
    readout.text = &value;
    return {&slider, &value};
}

// Both toggles belong to one group, so switching one on switches the other off. They take 200 and
// 160 of the group's 380, leaving 20 between. Manual starts on, until the owner sets the pair from
// its stored mode.
FireModeRow fireModeRow(Scene& scene, Object& box, float y) {
    rowLabel(scene, box, "FIRE MODE", y);
    auto& group = style::toggleGroup(scene, box, at({1.0f, 0.0f}, {-56, y}, {380, rowHeight}, {1.0f, 0.0f}));
    auto& automatic = style::toggle(scene, group.object(), "AUTOMATIC",
                                    at({0.0f, 0.5f}, {0, 0}, {200, 44}, {0.0f, 0.5f}), &group);
    auto& manual = style::toggle(scene, group.object(), "MANUAL",
                                 at({1.0f, 0.5f}, {0, 0}, {160, 44}, {1.0f, 0.5f}), &group, true);
    return {&automatic, &manual};
}

namespace {

// Builds the panel and gives MainMenuUI every widget that its handlers and start() touch. A
// reference left out here would quietly disable that part, because the menu checks its handles
// before use.
void buildSettings(MenuBuild& b) {
    Scene& scene = b.scene;
    MainMenuUI& menu = *b.menu;
    Object& root = style::node(scene, b.canvas, "SettingPanel", Place::filling());
    Object& box = settingsBox(scene, root, "Settings", "SETTINGS", {720, 640});

    // Row tops are 76 apart: 116, 192, 268, 344 and 420. The last row ends at 476, while DONE
    // begins at 640 - 30 - 64 = 546, so there is no room for a sixth row plus its spacing without
    // a taller box.
    const float step = rowHeight + 20.0f;
    const SwitchRow sound = switchRow(scene, box, "SOUND", "Sound", firstRowY);
    sound.on->bind(menu, ENGINE_HANDLER(MainMenuUI, OnSoundOn));
    sound.off->bind(menu, ENGINE_HANDLER(MainMenuUI, OnSoundOff));
    // The menu keeps the pictures' objects, not the buttons, because it switches them by
    // activating and deactivating.
    menu.soundOnImage = &sound.on->object();
    menu.soundOffImage = &sound.off->object();

    const SwitchRow music = switchRow(scene, box, "MUSIC", "Music", firstRowY + step);
    music.on->bind(menu, ENGINE_HANDLER(MainMenuUI, OnMusicOn));
    music.off->bind(menu, ENGINE_HANDLER(MainMenuUI, OnMusicOff));
    menu.musicOnImage = &music.on->object();
    menu.musicOffImage = &music.off->object();

    const SensitivityRow look = sensitivityRow(scene, box, firstRowY + 2 * step);
    look.slider->bind(menu, ENGINE_HANDLER(MainMenuUI, OnMouseSens));
    menu.slider = look.slider;
    menu.sensitivityValue = look.value;

    const FireModeRow fire = fireModeRow(scene, box, firstRowY + 3 * step);
    // The callbacks hold this handle instead of a raw pointer and look the menu up on each change,
    // so a change reported after the menu is gone does nothing.
    Ref<MainMenuUI> target(&menu);
    for (engine::ui::Toggle* t : {fire.automatic, fire.manual}) {
        t->handler = "MainMenuUI._ToggleAutoFire";
        // Both toggles share one callback that passes on the new state. fireModeToggleChanged()
        // needs the "off" reports too, to notice a pair left with neither on.
        t->onValueChanged = [target](bool on) {
            if (MainMenuUI* m = target.get()) m->fireModeToggleChanged(on);
        };
    }
    menu.autoShootOn = fire.automatic;
    menu.autoShootOff = fire.manual;

    // Auto hands the quality to the auto-chooser; a level of the player's own stops it.
    const float graphicsY = firstRowY + 4 * step;
    rowLabel(scene, box, "GRAPHICS", graphicsY);
    // Sits on the menu's object and not inside the panel, so closing the settings does not
    // deactivate it.
    auto& graphics = menu.object().addComponent<GraphicsChoice>();
    auto& choices =
        style::toggleGroup(scene, box, at({1.0f, 0.0f}, {-40, graphicsY}, {460, 56}, {1.0f, 0.0f}));
    Ref<GraphicsChoice> chooser(&graphics);
    // ENGINE_HANDLER supplies two of these fields at once, the member pointer and its name, so
    // `handler` and `name` must stay next to each other in this order.
    struct Option {
        const char* label;
        void (GraphicsChoice::*handler)();
        const char* name;
        float x, width;
    };
    // `x` and `width` fill the 460-wide group: 0 to 108, 112 to 220, 224 to 356 and 362 to 460.
    // Changing one width means shifting the entries after it.
    const Option options[] = {
        {"AUTO", ENGINE_HANDLER(GraphicsChoice, OnGraphicsAuto), 0.0f, 108.0f},
        {"HIGH", ENGINE_HANDLER(GraphicsChoice, OnGraphicsHigh), 112.0f, 108.0f},
        {"MEDIUM", ENGINE_HANDLER(GraphicsChoice, OnGraphicsMedium), 224.0f, 132.0f},
        {"LOW", ENGINE_HANDLER(GraphicsChoice, OnGraphicsLow), 362.0f, 98.0f},
    };
    // The count has to match `options`, and the order fixes which slot of `graphics.toggles` each
    // choice gets: auto, high, medium, low. The first one, AUTO, starts on.
    for (std::size_t i = 0; i < 4; ++i) {
        const Option& o = options[i];
        auto& t = style::toggle(scene, choices.object(), o.label,
                                at({0.0f, 0.5f}, {o.x, 0}, {o.width, 44}, {0.0f, 0.5f}), &choices, i == 0,
                                style::font::small);
        t.handler = o.name;
        // Only the choice switched on acts: the group switches the others off.
        t.onValueChanged = [chooser, handler = o.handler](bool on) {
            // `handler` is copied into the callback because `o` refers to the local `options`
            // array, which is gone once this function returns.
            if (GraphicsChoice* g = chooser.get(); g && on) (g->*handler)();
        };
        graphics.toggles[i] = &t;
    }

    style::button(scene, box, "DONE", at({0.5f, 1.0f}, {0, -30}, {240, 64}, {0.5f, 1.0f}))
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnCloseSetting));
    // Built closed; MainMenuUI::OnSetting() opens it through the reference stored next.
    root.setActive(false);
    menu.settingPanel = &root;
}

void buildQuit(MenuBuild& b) {
    Scene& scene = b.scene;
    MainMenuUI& menu = *b.menu;
    Object& root = style::node(scene, b.canvas, "QuitPanel", Place::filling());
    Object& box = dialog(scene, root, "Quit", {600, 320});
    style::title(scene, box, "QUIT GAME", at({0.5f, 0.0f}, {0, 56}, {540, 56}));
    style::text(scene, box, "Leave the battlefield and close Ridgeline?",
                at({0.5f, 0.0f}, {0, 140}, {520, 70}), style::font::large, palette::text, Align::Center);
    // YES and NO are centred 110 to either side of the middle and 200 wide, so they span -210 to
    // -10 and 10 to 210, with 20 between them.
    style::button(scene, box, "YES", at({0.5f, 1.0f}, {-110, -40}, {200, 64}, {0.5f, 1.0f}),
                  ButtonKind::Danger)
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnYesQuit));
    style::button(scene, box, "NO", at({0.5f, 1.0f}, {110, -40}, {200, 64}, {0.5f, 1.0f}),
                  ButtonKind::Secondary)
        .bind(menu, ENGINE_HANDLER(MainMenuUI, OnNoQuit));
    root.setActive(false);
    menu.quitPanel = &root;
}

}  // namespace

// Needs `b.menu` set. Both panels are left inactive, and the menu opens them through the
// references stored while building.
void buildDialogs(MenuBuild& b) {
    buildSettings(b);
    buildQuit(b);
}

}  // namespace app

}  // namespace ridgeline

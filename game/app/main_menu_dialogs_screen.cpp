// Dialogs over the main menu: settings and the quit question.
#include "game/app/main_menu_ui.h"
#include "game/app/main_ui_controller.h"
#include "game/app/menu_screens.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"
#include "game/quality/graphics_choice.h"

namespace ridgeline {

namespace app {

using namespace presentation;

namespace palette = style::palette;
using engine::Ref;
using engine::ui::Align;
using style::ButtonKind;

namespace {

// The rows of the settings box share this left edge and height, and their tops lie 76 apart: 124,
// 200, 276, 352, 428. A control on the right must use the same y to line up with its label.
Text& rowLabel(Scene& scene, Object& box, const std::string& label, float y) {
    Text& t = style::text(scene, box, label, topLeft({56, y}, {300, 56}), style::font::body, palette::text,
                          Align::Start, true);
    t.wrap = false;
    return t;
}

// Needs b.menu and b.canvas to be set already. Controls are wired in both directions: each gets a
// handler to call, and the menu or the graphics chooser keeps pointers to those it has to reach
// later.
void buildSettings(MenuBuild& b) {
    Scene& scene = b.scene;
    MainMenuUI& menu = *b.menu;
    Object& root = style::node(scene, b.canvas, "SettingPanel", Place::filling());
    Object& box = dialog(scene, root, "Settings", {720, 640});
    style::title(scene, box, "SETTINGS", at({0.5f, 0.0f}, {0, 52}, {600, 56}));
    shape(scene, box, at({0.5f, 0.0f}, {0, 96}, {588, 2}), palette::khakiDark, 0.0f, "Rule");

    const Place switchPlace = at({1.0f, 0.0f}, {-56, 124}, {150, 56}, {1.0f, 0.0f});
    rowLabel(scene, box, "SOUND", 124);
    // The on and off pictures lie on the same spot, so only one of them should show at a time. The
    // menu gets both objects for that reason; the music row works the same way.
    Button& soundOn = switchPicture(scene, box, switchPlace, true, "SoundOn");
    soundOn.bind(menu, &MainMenuUI::OnSoundOn, "MainMenuUI.OnSoundOn");
    Button& soundOff = switchPicture(scene, box, switchPlace, false, "SoundOff");
    soundOff.bind(menu, &MainMenuUI::OnSoundOff, "MainMenuUI.OnSoundOff");
    menu.soundOnImage = &soundOn.object();
    menu.soundOffImage = &soundOff.object();

    // A copy with only y changed, so both switches stay in one column.
    Place musicPlace = switchPlace;
    musicPlace.position.y = 200;
    rowLabel(scene, box, "MUSIC", 200);
    Button& musicOn = switchPicture(scene, box, musicPlace, true, "MusicOn");
    musicOn.bind(menu, &MainMenuUI::OnMusicOn, "MainMenuUI.OnMusicOn");
    Button& musicOff = switchPicture(scene, box, musicPlace, false, "MusicOff");
    musicOff.bind(menu, &MainMenuUI::OnMusicOff, "MainMenuUI.OnMusicOff");
    menu.musicOnImage = &musicOn.object();
    menu.musicOffImage = &musicOff.object();

    rowLabel(scene, box, "LOOK SENSITIVITY", 276);
    // The bar's top is 20 below the row's, which puts its middle at 296 + 8 = 304, level with the
    // label's middle at 276 + 28.
    auto& slider = style::slider(scene, box, at({1.0f, 0.0f}, {-140, 296}, {240, 16}, {1.0f, 0.0f}),
                                 MainMenuUI::sensitivityMin, MainMenuUI::sensitivityMax, 0.4f);
    slider.bind(menu, &MainMenuUI::OnMouseSens, "MainMenuUI.OnMouseSens");
    menu.slider = &slider;
    // Repeats the slider's starting value of 0.4 as text, so the two literals must be changed
    // together.
    Text& value = style::text(scene, box, "0.40", at({1.0f, 0.0f}, {-56, 276}, {70, 56}, {1.0f, 0.0f}),
                              style::font::body, palette::accentLight, Align::End, true);
    value.wrap = false;
    menu.sensitivityValue = &value;

    rowLabel(scene, box, "FIRE MODE", 352);
    auto& group = style::toggleGroup(scene, box, at({1.0f, 0.0f}, {-56, 352}, {380, 56}, {1.0f, 0.0f}));
    // The callbacks hold this handle instead of a plain reference, and do nothing once it no
    // longer leads to a menu.
    Ref<MainMenuUI> target(&menu);
    // Both toggles call the same method, which receives the on or off state but not which toggle
    // sent it. The outer lambda may capture by reference because it is used only here; the inner
    // one outlives this function, so it copies target.
    auto bindToggle = [&](engine::ui::Toggle& t) {
        t.handler = "MainMenuUI._ToggleAutoFire";
        t.onValueChanged = [target](bool on) {
            if (MainMenuUI* m = target.get()) m->fireModeToggleChanged(on);
        };
    };
    // The group gets both toggles, so they act as one choice, and MANUAL starts as the selected
    // one. Their widths of 200 and 160 leave 20 free in the 380 of the group.
    auto& automatic = style::toggle(scene, group.object(), "AUTOMATIC",
                                    at({0.0f, 0.5f}, {0, 0}, {200, 44}, {0.0f, 0.5f}), &group);
    auto& manual = style::toggle(scene, group.object(), "MANUAL",
                                 at({1.0f, 0.5f}, {0, 0}, {160, 44}, {1.0f, 0.5f}), &group, true);
    bindToggle(automatic);
    bindToggle(manual);
    menu.autoShootOn = &automatic;
    menu.autoShootOff = &manual;

    // Auto hands the quality to the auto-chooser; a level of the player's own stops it.
    rowLabel(scene, box, "GRAPHICS", 428);
    // Added to the menu's object and not to the dialog, so closing the dialog doesn't switch the
    // chooser off with it.
    auto& graphics = menu.object().addComponent<GraphicsChoice>();
    auto& choices = style::toggleGroup(scene, box, at({1.0f, 0.0f}, {-40, 428}, {460, 56}, {1.0f, 0.0f}));
    Ref<GraphicsChoice> chooser(&graphics);
    struct Option {
        const char* label;
        void (GraphicsChoice::*handler)();
        const char* name;
        float x, width;
    };
    // Positions are set by hand to fill the group's width of 460: LOW starts at 362 and ends at
    // 362 + 98 = 460. A longer label means moving the options after it.
    const Option options[] = {
        {"AUTO", &GraphicsChoice::OnGraphicsAuto, "GraphicsChoice.OnGraphicsAuto", 0.0f, 108.0f},
        {"HIGH", &GraphicsChoice::OnGraphicsHigh, "GraphicsChoice.OnGraphicsHigh", 112.0f, 108.0f},
        {"MEDIUM", &GraphicsChoice::OnGraphicsMedium, "GraphicsChoice.OnGraphicsMedium", 224.0f, 132.0f},
        {"LOW", &GraphicsChoice::OnGraphicsLow, "GraphicsChoice.OnGraphicsLow", 362.0f, 98.0f},
    };
    // The bound has to match the number of options, and the first one, AUTO, starts selected.
    for (std::size_t i = 0; i < 4; ++i) {
        const Option& o = options[i];
        auto& t = style::toggle(scene, choices.object(), o.label,
                                at({0.0f, 0.5f}, {o.x, 0}, {o.width, 44}, {0.0f, 0.5f}), &choices, i == 0,
                                style::font::small);
        t.handler = o.name;
        // Only the choice switched on acts: the group switches the others off.
        t.onValueChanged = [chooser, handler = o.handler](bool on) {
            // handler is a copy of the member pointer, since the options array is gone by the time
            // a toggle is pressed.
            if (GraphicsChoice* g = chooser.get(); g && on) (g->*handler)();
        };
        // Slots follow the order of options, AUTO at 0 to LOW at 3, so reordering that table also
        // changes what each slot holds.
        graphics.toggles[i] = &t;
    }

    style::button(scene, box, "DONE", at({0.5f, 1.0f}, {0, -30}, {240, 64}, {0.5f, 1.0f}))
        .bind(menu, &MainMenuUI::OnCloseSetting, "MainMenuUI.OnCloseSetting");
    // The dialog starts closed. Switching the root takes everything in the dialog with it, so the
    // menu needs only this one pointer.
    root.setActive(false);
    menu.settingPanel = &root;
}

// Follows the same pattern as the settings: built under one root, left closed, and handed to the
// menu, whose handlers answer both buttons.
void buildQuit(MenuBuild& b) {
    Scene& scene = b.scene;
    MainMenuUI& menu = *b.menu;
    Object& root = style::node(scene, b.canvas, "QuitPanel", Place::filling());
    Object& box = dialog(scene, root, "Quit", {600, 320});
    style::title(scene, box, "QUIT GAME", at({0.5f, 0.0f}, {0, 56}, {540, 56}));
    style::text(scene, box, "Leave the battlefield and close Ridgeline?",
                at({0.5f, 0.0f}, {0, 140}, {520, 70}), style::font::large, palette::text, Align::Center);
    // The buttons are centred 110 to each side of the middle and are 200 wide, which leaves a gap
    // of 20 between them.
    style::button(scene, box, "YES", at({0.5f, 1.0f}, {-110, -40}, {200, 64}, {0.5f, 1.0f}),
                  ButtonKind::Danger)
        .bind(menu, &MainMenuUI::OnYesQuit, "MainMenuUI.OnYesQuit");
    style::button(scene, box, "NO", at({0.5f, 1.0f}, {110, -40}, {200, 64}, {0.5f, 1.0f}),
                  ButtonKind::Secondary)
        .bind(menu, &MainMenuUI::OnNoQuit, "MainMenuUI.OnNoQuit");
    root.setActive(false);
    menu.quitPanel = &root;
}

}  // namespace

// The menu and the canvas must exist before this call, as both builders use them unchecked.
void buildDialogs(MenuBuild& b) {
    buildSettings(b);
    buildQuit(b);
}

}  // namespace app

}  // namespace ridgeline

// The mission briefing: what the mission asks and pays, and the equipped pair with the
// way into the arsenal to change either weapon.
#include "game/app/mission_controller_screen.h"

#include "game/app/menu_build.h"
#include "game/app/mission_controller.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

namespace app {

using namespace presentation;

namespace palette = style::palette;
using engine::Color;
using engine::ui::Align;
using style::ButtonKind;

namespace {

// One loadout slot: a caption, the pictures of its list stacked in one place, the
// equipped weapon's name and the change button.
void loadoutSlot(Scene& scene, Object& card, MissionController& mission, bool primary, float y) {
    // Every position in the slot is counted from y, so moving the slot means changing one number.
    // The stage ends at y + 150 and the change button at y + 152.
    caption(scene, card, primary ? "PRIMARY" : "SECONDARY", topLeft({36, y}, {200, 24}));
    Image& stage = shape(scene, card, topLeft({36, y + 30}, {272, 120}), stageColor, 8.0f,
                         primary ? "PrimaryStage" : "SecondaryStage");
    // The controller finds a picture by its place in this list, so the pictures must be appended
    // in catalogue order.
    auto& pictures = primary ? mission.primaryWeapon : mission.secondaryWeapon;
    // The index counts from 0 but the object names count from 1: i = 0 gives "Primary1" or
    // "Secondary1".
    for (int i = 0; i < 3; ++i) {
        // All three pictures are centred on the same point of the stage, so more than one active
        // at a time would overlap.
        Object& pic = weaponPicture(scene, stage.object(), at({0.5f, 0.5f}, {0, 0}, {252, 84}),
                                    primary ? rifleLook(i) : shotGunLook(i),
                                    (primary ? "Primary" : "Secondary") + std::to_string(i + 1));
        pic.setActive(false);  // the briefing shows the equipped one
        pictures.emplace_back(&pic);
    }
    // Built empty and handed to the controller below, chosen by the same flag as the picture list,
    // so a name and its pictures belong to the same slot.
    Text& name = style::text(scene, card, "", topLeft({330, y + 40}, {200, 60}), style::font::body,
                             palette::text, Align::Start, true);
    (primary ? mission.primaryName : mission.secondaryName) = &name;
    auto& change = style::button(scene, card, "CHANGE", topLeft({330, y + 104}, {168, 48}),
                                 ButtonKind::Primary, style::font::small);
    // The handlers take no argument, so each slot needs its own to tell the controller which list
    // to change.
    if (primary)
        change.bind(mission, ENGINE_HANDLER(MissionController, OnWeaponSelectionP));
    else
        change.bind(mission, ENGINE_HANDLER(MissionController, OnWeaponSelectionS));
}

}  // namespace

// Hangs the controller on the panel before building any widget, because the widgets below are
// stored in its fields and the buttons bind to it. The panel and the controller are also left in
// the MenuBuild for the rest of the menu's construction.
void buildBriefing(MenuBuild& b) {
    Scene& scene = b.scene;
    Object& panel = screen(scene, b.canvas, "MissionPanel", false);
    b.missionPanel = &panel;
    MissionController& mission = panel.addComponent<MissionController>();
    b.mission = &mission;

    screenHeader(scene, panel, "MISSION BRIEFING");
    mission.gold = &goldCounter(scene, panel, at({1.0f, 0.0f}, {-40, 28}, {210, 56}, {1.0f, 0.0f}));

    // The mission.
    Image& left =
        style::panel(scene, panel, at({0.5f, 0.0f}, {-20, 140}, {560, 440}, {1.0f, 0.0f}), "MissionCard");
    // Positions from here on are relative to the card: its width of 560 leaves 488 between margins
    // of 36.
    Object& l = left.object();
    caption(scene, l, "OPERATION", topLeft({36, 30}, {300, 24}));
    Text& title = style::text(scene, l, "Mission Briefing", topLeft({36, 56}, {488, 60}),
                              style::font::heading, palette::khaki, Align::Start, true);
    // The title's box ends at 116 and the rule is drawn at 128, so a second line of heading would
    // run into it.
    title.wrap = false;
    mission.missionNumber = &title;
    shape(scene, l, topLeft({36, 128}, {488, 2}), palette::khakiDark, 0.0f, "Rule");
    caption(scene, l, "OBJECTIVE", topLeft({36, 152}, {300, 24}));
    Text& objective = style::text(scene, l, "Eliminate all enemy soldiers", topLeft({36, 180}, {488, 48}),
                                  style::font::large, palette::text, Align::Start);
    // Aligned to the top so that a one-line objective sits right under its caption and not in the
    // middle of its 48-high box.
    objective.vertical = Align::Start;
    mission.objective = &objective;
    // Empty until a level's line is written to it. The box runs from 230 to 282, between the end
    // of the objective at 228 and the reward caption at 290.
    Text& special = style::text(scene, l, "", topLeft({36, 230}, {488, 52}), style::font::small,
                                palette::khaki, Align::Start);
    special.vertical = Align::Start;
    mission.briefing = &special;
    caption(scene, l, "REWARD", topLeft({36, 290}, {300, 24}));
    coin(scene, l, topLeft({36, 324}, {44, 44}));
    // A starting text that shows until the controller writes the level's reward through
    // goldReward.
    Text& reward = style::text(scene, l, "200 - 700", topLeft({94, 318}, {300, 56}), style::font::heading,
                               palette::accentLight, Align::Start, true);
    reward.wrap = false;
    mission.goldReward = &reward;
    style::text(scene, l, "Gold is paid when the last enemy falls.", topLeft({36, 384}, {488, 30}),
                style::font::small, palette::textMuted, Align::Start);

    // The loadout.
    Image& right =
        style::panel(scene, panel, at({0.5f, 0.0f}, {20, 140}, {560, 440}, {0.0f, 0.0f}), "LoadoutCard");
    // This card begins 20 right of the panel's centre and the mission card ends 20 left of it,
    // which leaves a gap of 40.
    Object& r = right.object();
    caption(scene, r, "LOADOUT", topLeft({36, 30}, {300, 24}));
    // With y = 70 the first slot ends at 222, clear of the second one's caption at 250; the second
    // then ends at 402, inside the card's height of 440.
    loadoutSlot(scene, r, mission, true, 70);
    loadoutSlot(scene, r, mission, false, 250);

    style::button(scene, panel, "BACK", at({0.0f, 1.0f}, {60, -36}, {200, 64}, {0.0f, 1.0f}),
                  ButtonKind::Secondary)
        .bind(mission, ENGINE_HANDLER(MissionController, OnBack));
    // Sits 40 left of the centre because the start button is wider than the back button (360
    // against 200). The shift cuts the difference between the gaps on its two sides from 160 to
    // 80.
    style::button(scene, panel, "WEAPON SHOP", at({0.5f, 1.0f}, {-40, -36}, {300, 64}, {0.5f, 1.0f}),
                  ButtonKind::Secondary)
        .bind(mission, ENGINE_HANDLER(MissionController, OnWeaponShop));
    style::button(scene, panel, "START MISSION", at({1.0f, 1.0f}, {-60, -36}, {360, 72}, {1.0f, 1.0f}),
                  ButtonKind::Accent, style::font::large)
        .bind(mission, ENGINE_HANDLER(MissionController, OnStart));
}

}  // namespace app

}  // namespace ridgeline

// The backdrop every menu screen stands on, and the two halves of the main menu.
#include "game/app/main_menu_ui.h"
#include "game/app/main_ui_controller.h"
#include "game/app/menu_screens.h"
#include "game/arsenal/update_gold.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

namespace app {

using namespace presentation;

namespace palette = style::palette;
using engine::Color;
using engine::ui::Align;
using style::ButtonKind;

void buildBackground(MenuBuild& b) {
    Scene& scene = b.scene;
    Object& bg = style::node(scene, b.canvas, "Background", Place::filling());
    Image& base = bg.addComponent<Image>();
    base.color = palette::slate;
    // Lets the pointer through, unlike the base of the loading panel, which is there to stop it.
    base.raycastTarget = false;
    hills(scene, bg);
}

// Needs b.menu, b.controller and b.gold to be set already, since it stores widget pointers in them
// or binds buttons to them. The two halves are separate panels under the canvas, so hiding the
// whole menu means switching both.
void buildMainMenu(MenuBuild& b) {
    Scene& scene = b.scene;
    MainMenuUI& menu = *b.menu;
    MainUIController& controller = *b.controller;

    // ---- first half: the title, the way into battle and the campaign card ----
    Object& main1 = screen(scene, b.canvas, "MainPanel1", true);
    b.mainPanel1 = &main1;
    style::text(scene, main1, "RIDGELINE", topLeft({96, 96}, {700, 110}), style::font::title * 1.35f,
                palette::khaki, Align::Start, true)
        .wrap = false;
    // The rule and the words beside it share a middle line: 212 + 3 and 198 + 17 both give 215.
    // The rule ends at 240 and the text starts 16 further on.
    shape(scene, main1, topLeft({100, 212}, {140, 6}), palette::accent, 3.0f, "Underline");
    style::text(scene, main1, "FRONTLINE OPERATIONS", topLeft({256, 198}, {520, 34}), style::font::body,
                palette::textMuted, Align::Start, true)
        .wrap = false;

    // Left edge and width of the button column, shared by all its rows so that they stay flush.
    const float x = 96.0f, w = 380.0f;
    style::button(scene, main1, "PLAY", topLeft({x, 270}, {w, 84}), ButtonKind::Accent, style::font::heading)
        .bind(menu, &MainMenuUI::OnPlay, "MainMenuUI.OnPlay");
    style::button(scene, main1, "ARSENAL", topLeft({x, 372}, {w, 64}))
        .bind(controller, &MainUIController::OnArsenal, "MainUIController.OnArsenal");
    // Two half-width buttons share this row with 16 between them: SHOP runs from 96 to 278, and
    // SPIN WHEEL from 294 to 476, the right edge of the full-width buttons.
    style::button(scene, main1, "SHOP", topLeft({x, 452}, {w * 0.5f - 8, 64}), ButtonKind::Secondary)
        .bind(controller, &MainUIController::OnShop, "MainUIController.OnShop");
    style::button(scene, main1, "SPIN WHEEL", topLeft({x + w * 0.5f + 8, 452}, {w * 0.5f - 8, 64}),
                  ButtonKind::Secondary)
        .bind(controller, &MainUIController::OnSpinWheel, "MainUIController.OnSpinWheel");
    auto& briefing =
        style::button(scene, main1, "BRIEFING", topLeft({x, 532}, {w, 64}), ButtonKind::Secondary);
    briefing.bind(controller, &MainUIController::OnMission, "MainUIController.OnMission");
    // The controller keeps the object as well as its label, because the button is switched as a
    // whole while its text is a separate child.
    controller.missionButton = &briefing.object();
    // Found by the child's name, so it depends on style::button calling its text "Label". If no
    // such child exists, missionButtonLabel isn't set here and the button keeps its usual colour;
    // if one does, it must carry a Text.
    if (Object* label = briefing.object().findChild("Label")) {
        auto* t = label->getComponent<Text>();
        t->color = palette::accentLight;
        controller.missionButtonLabel = t;
    }
    briefing.object().setActive(false);  // until "LevelCount" holds a level

    // The campaign card on the right.
    Image& card =
        style::panel(scene, main1, at({1.0f, 0.0f}, {-40, 150}, {500, 410}, {1.0f, 0.0f}), "CampaignCard");
    // Everything in the card keeps a margin of 36: the widest items are 428, and 36 + 428 + 36
    // makes the card's 500.
    Object& c = card.object();
    caption(scene, c, "OPERATION", topLeft({36, 28}, {300, 24}));
    style::text(scene, c, "RIDGELINE", topLeft({36, 52}, {420, 52}), style::font::heading, palette::text,
                Align::Start, true)
        .wrap = false;
    // The picture is a child of the stage, so it moves with it. At 390 wide it leaves 19 free on
    // each side.
    Image& stage = shape(scene, c, topLeft({36, 118}, {428, 150}), stageColor, 8.0f, "Stage");
    weaponPicture(scene, stage.object(), at({0.5f, 0.5f}, {0, 4}, {390, 130}), WeaponLook::ScopedRifle,
                  "Picture");
    caption(scene, c, "CAMPAIGN", topLeft({36, 290}, {200, 24}));
    // Placeholder wording that the controller can replace through campaignText. Its box ends at
    // 264 + 200 = 464, the right edge of the bar below, and the text is aligned to that end.
    Text& won = style::text(scene, c, "0 / 60", topLeft({264, 284}, {200, 34}), style::font::large,
                            palette::text, Align::End, true);
    won.wrap = false;
    controller.campaignText = &won;
    Image& track = shape(scene, c, topLeft({36, 326}, {428, 14}), palette::slateLight, 7.0f, "CampaignTrack");
    // campaignBar points at this fill and not at the track, so changing fillAmount leaves the
    // groove whole: 0.5 would cover 214 of its 428 units.
    Image& fill = shape(scene, track.object(), Place::filling(), palette::accent, 7.0f, "CampaignFill");
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    controller.campaignBar = &fill;
    // The 700 is fixed text. It agrees with the reward on the last chapter page of the level map,
    // 200 + 100 * 5, so a change to one calls for a change to the other.
    style::text(scene, c, "Six chapters. Victories pay up to 700 gold.", topLeft({36, 348}, {428, 36}),
                style::font::small, palette::textMuted, Align::Start);

    // ---- second half: balance, settings and quit along the top, links along the bottom ----
    Object& main2 = screen(scene, b.canvas, "MainPanel2", true);
    b.mainPanel2 = &main2;
    // This counter is separate from the one on the level map: b.gold holds them as mainGold and
    // levelGold, and each screen's builder sets its own.
    b.gold->mainGold = &goldCounter(scene, main2, at({1.0f, 0.0f}, {-412, 36}, {210, 56}, {1.0f, 0.0f}));
    style::button(scene, main2, "SETTINGS", at({1.0f, 0.0f}, {-232, 36}, {176, 56}, {1.0f, 0.0f}),
                  ButtonKind::Secondary)
        .bind(menu, &MainMenuUI::OnSetting, "MainMenuUI.OnSetting");
    // Offsets count from the right edge of the screen. QUIT takes 40 to 216, and SETTINGS starts
    // at 232, 16 further in.
    style::button(scene, main2, "QUIT", at({1.0f, 0.0f}, {-40, 36}, {176, 56}, {1.0f, 0.0f}),
                  ButtonKind::Secondary)
        .bind(menu, &MainMenuUI::OnEXitGame, "MainMenuUI.OnEXitGame");

    // The links are laid out from the right corner leftwards in steps of linkW + 16 = 206, so
    // their right edges lie at -40, -246 and -452. A further link would take the next multiple.
    const float linkY = -40.0f, linkW = 190.0f, linkH = 48.0f;
    style::button(scene, main2, "RATE US", at({1.0f, 1.0f}, {-40, linkY}, {linkW, linkH}, {1.0f, 1.0f}),
                  ButtonKind::Secondary, style::font::small)
        .bind(menu, &MainMenuUI::OnRateUs, "MainMenuUI.OnRateUs");
    style::button(scene, main2, "MORE GAMES",
                  at({1.0f, 1.0f}, {-40 - (linkW + 16), linkY}, {linkW, linkH}, {1.0f, 1.0f}),
                  ButtonKind::Secondary, style::font::small)
        .bind(menu, &MainMenuUI::OnMoreGames, "MainMenuUI.OnMoreGames");
    style::button(scene, main2, "PRIVACY",
                  at({1.0f, 1.0f}, {-40 - 2 * (linkW + 16), linkY}, {linkW, linkH}, {1.0f, 1.0f}),
                  ButtonKind::Secondary, style::font::small)
        .bind(menu, &MainMenuUI::OnPriva, "MainMenuUI.OnPriva");
}

}  // namespace app

}  // namespace ridgeline

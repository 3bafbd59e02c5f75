/*
 * Builds the whole menu scene in one pass and wires its parts together. buildMenuScene puts the
 * controllers on one object, gathers pointers to them in a MenuBuild, and passes that through the
 * screen builders, which create their panels on a shared canvas. The bonus entries feed both the
 * shop's offers and the wheel's, so they are made before either. connectMenu and connectScreens
 * come last, because they copy panel pointers that exist only once the builders have run.
 */
#include "game/scenes/menu_scene.h"

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/settings/settings.h"
#include "game/app/ad_manager.h"
#include "game/app/level_controller.h"
#include "game/app/level_controller_screen.h"
#include "game/app/loading_controller.h"
#include "game/app/loading_controller_screen.h"
#include "game/app/main_menu_ui.h"
#include "game/app/main_menu_ui_screen.h"
#include "game/app/main_ui_controller.h"
#include "game/app/menu_build.h"
#include "game/app/mission_controller.h"
#include "game/app/mission_controller_screen.h"
#include "game/app/profile_notice_screen.h"
#include "game/app/rating_prompt.h"
#include "game/arsenal/update_gold.h"
#include "game/arsenal/weapon_controller.h"
#include "game/arsenal/weapon_controller_screen.h"
#include "game/arsenal/weapon_data.h"
#include "game/arsenal/weapon_data_screen.h"
#include "game/arsenal/weapon_upgradation.h"
#include "game/battle/gameplay_control.h"
#include "game/battle/rate_scene.h"
#include "game/battle/rate_scene_screen.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/presentation/house_style.h"
#include "game/rewards/bonus_offer_screen.h"
#include "game/rewards/cooldown_clock_screen.h"
#include "game/rewards/energy_timer_screen.h"
#include "game/rewards/spin_wheel_screen.h"
#include "game/scenes/menu_presentation.h"

using namespace engine;

namespace ridgeline {

namespace {

// The first level not yet won (the last one once all are), and what its victory pays.
std::string nextMissionLine(const Settings& s) {
    const int count = level_data::levelCount();
    int next = count;
    // Levels are numbered from 1, and a level is won only if its stored value is exactly 1. The
    // first gap decides: with 1, 2 and 4 won, next becomes 3. If the loop finds no gap, next keeps
    // its starting value, the last level.
    for (int k = 1; k <= count; ++k)
        if (s.getInt(keys::level(k)) != 1) {
            next = k;
            break;
        }
    return "Win Mission " + std::to_string(next) + ": its victory pays " +
           std::to_string(GameplayControl::goldFor(next)) + " gold.";
}

// Where the shop's panels send a player who is short: gold is earned by winning the next
// mission, cash and energy on the spin wheel. Each way is one entry of these lists.
ShopOffers shopOffers(MainMenuUI& menu, MainUIController& controller) {
    // The callbacks below are stored in the offers and run after this function has returned. They
    // therefore capture a Ref by value and test what get() gives on each call, instead of holding
    // on to the parameters.
    Ref<MainUIController> main(&controller);
    Ref<MainMenuUI> levels(&menu);
    auto spin = [main] {
        if (MainUIController* c = main.get()) c->OnSpinWheel();
    };
    ShopOffers offers;
    offers.cash.push_back({.text = "Turn the spin wheel: it pays cash, gold, energy or grenades.",
                           .label = "SPIN WHEEL",
                           .handler = "OfferPanel.OnSpinWheel",
                           .take = spin,
                           .leaves = true});
    offers.energy.push_back({.text = "Turn the spin wheel: energy is one of its prizes.",
                             .label = "SPIN WHEEL",
                             .handler = "OfferPanel.OnSpinWheel",
                             .take = spin,
                             .leaves = true});
    // This general text stands until refresh replaces it with the line naming the mission and its
    // gold.
    offers.gold.push_back({.text = "Win your next mission for gold.",
                           .label = "MISSIONS",
                           .handler = "OfferPanel.OnMissions",
                           .take =
                               [levels] {
                                   if (MainMenuUI* m = levels.get()) m->OnPlay();
                               },
                           .leaves = true,
                           .refresh =
                               [levels](OfferRow& row) {
                                   // The line is worked out afresh on each call, so a mission won
                                   // in the meantime moves the offer on to the next one. Without
                                   // the menu there are no settings to read, and without the text
                                   // nothing to write to, so either one missing ends the refresh.
                                   MainMenuUI* m = levels.get();
                                   auto* t = row.text.get();
                                   if (!m || !t) return;
                                   std::string line = nextMissionLine(m->settings());
                                   // Assigning only on a difference leaves an unchanged label
                                   // untouched.
                                   if (t->text != line) t->text = std::move(line);
                               }});
    return offers;
}

// The menu's camera, which also plays its clicks, and its music.
struct MenuStage {
    // Both refer to objects created in the scene, so returning or copying a MenuStage copies no
    // object.
    Object& camera;
    Object& music;
};

MenuStage addStage(Scene& scene) {
    Object& camera = scene.createObject("MenuCamera");
    camera.setTag("MainCamera");
    auto& view = camera.addComponent<render::Camera>();
    view.clearMode = render::ClearMode::SolidColor;
    view.backgroundColor = style::palette::slate;
    camera.addComponent<AudioSource>();  // the menu's clicks

    // The music has an object of its own because connectMenu hands it to the main menu separately
    // from the camera, whose audio source is for clicks.
    Object& music = scene.createObject("BackgroundMusic");
    auto& tune = music.addComponent<AudioSource>();
    tune.clip = "music_menu";
    tune.loop = true;
    tune.playOnEnable = true;
    tune.volume = 0.6f;
    return {camera, music};
}

// The free and video bonuses are offered on the shop's, the upgrade screen's and the
// wheel's panels alike, each with the one cooldown of its kind.
ShopOffers shopOffersWithBonuses(MainMenuUI& menu, MainUIController& controller,
                                 const rewards::BonusEntries& bonuses) {
    // The wheel and mission offers come first and the bonuses are appended, so the cash list holds
    // the spin wheel entry followed by the entries of bonuses.cash. The pairs hold pointers so
    // that the insertion reaches the lists in offered, not copies of them. The bonuses themselves
    // stay unchanged, since addSpinWheel uses them again.
    ShopOffers offered = shopOffers(menu, controller);
    for (auto [list, extra] :
         {std::pair{&offered.cash, &bonuses.cash}, std::pair{&offered.gold, &bonuses.gold},
          std::pair{&offered.energy, &bonuses.energy}})
        list->insert(list->end(), extra->begin(), extra->end());
    return offered;
}

// The wheel, then its offer panels over it and over the energy meter of the top bar.
void addSpinWheel(app::MenuBuild& b, const rewards::BonusEntries& bonuses) {
    auto wheel = rewards::buildSpinWheelScreen(b.scene, b.canvas);
    auto offers = rewards::buildOfferPanels(b.scene, b.canvas, bonuses);
    rewards::connectOffers(*wheel.wheel, offers);
    wheel.back->bind(*b.controller, ENGINE_HANDLER(MainUIController, OnCloseSpinWheel));
    // Set here and not in connectMenu, as the wheel's panel is known only inside this function.
    b.controller->spinWheelPanel = wheel.panel;
    // The meter is placed in mainPanel2, which is dereferenced without a test, so the main menu
    // must be built before this runs.
    rewards::buildEnergyMeter(b.scene, *b.mainPanel2, b.gold->mainGold.get(), offers.energy);
}

// Who shows what, across screens: the main menu and the level map.
void connectMenu(const app::MenuBuild& b, const MenuStage& stage, WeaponData& arsenal,
                 const ShopScreens& shop) {
    // The controllers are dereferenced unchecked here; buildMenuScene fills in these pointers
    // before any screen is built.
    MainMenuUI& menu = *b.menu;
    menu.MainPanel1 = b.mainPanel1;
    menu.MainPanel2 = b.mainPanel2;
    menu.LevelPanel = b.levelPanel;
    // Controllers receive the camera's object, not its Camera component, and that object also
    // carries the audio source for the clicks.
    menu.cam = &stage.camera;
    menu.backGroundMusic = &stage.music;
    menu.weaponStore = &arsenal;

    MainUIController& controller = *b.controller;
    // The arsenal is passed in two forms: the WeaponData component here, and the object that
    // carries it as weaponBuy below.
    controller.weaponStoreInit = &arsenal;
    controller.backMain = b.mainPanel1;
    controller.frontMain = b.mainPanel2;
    controller.weaponBuy = &arsenal.object();
    controller.missionPanel = b.missionPanel;
    controller.weaponShop = shop.shopPanel;
    controller.cam = &stage.camera;

    LevelController& levels = *b.levels;
    levels.backMain = b.mainPanel1;
    levels.frontMain = b.mainPanel2;
    levels.levelMain = b.levelPanel;
    levels.loadingPanel = b.loadingPanel;
    levels.loadingScript = b.loadingScript;
    levels.cam = &stage.camera;
}

// ... and the briefing, the arsenal and the shop.
void connectScreens(const app::MenuBuild& b, Object& camera, WeaponData& arsenal, const ShopScreens& shop) {
    // The object carrying WeaponData serves as the arsenal's panel, so no separate panel pointer
    // is needed.
    Object* arsenalPanel = &arsenal.object();
    // Unlike the controllers, the mission controller is not created in buildMenuScene. The pointer
    // has to be in the MenuBuild by the time this runs.
    MissionController& mission = *b.mission;
    mission.missionPanel = b.missionPanel;
    mission.loadingPanel = b.loadingPanel;
    mission.LoadingCont = b.loadingScript;
    mission.levelPanel = b.levelPanel;
    mission.weaponStore = arsenalPanel;
    mission.weaponShop = shop.shopPanel;
    mission.cam = &camera;

    // This is the same UpdateGold that the arsenal screen was built with, so the menu keeps a
    // single gold updater.
    arsenal.updater = b.gold;
    arsenal.weaponBuy = arsenalPanel;
    arsenal.backMain = b.mainPanel1;
    arsenal.frontMain = b.mainPanel2;
    arsenal.missionSelection = b.missionPanel;
    arsenal.cam = &camera;

    shop.shop->main1 = b.mainPanel1;
    shop.shop->main2 = b.mainPanel2;
    shop.shop->missionSelection = b.missionPanel;
    shop.shop->cam = &camera;
    shop.upgrades->cam = &camera;
    // An offer that leads elsewhere goes there from the main menu, as its own button would.
    for (OfferPanel* p : shop.offerPanels) {
        // The main menu consists of two panels, so both are listed.
        p->leaveTo = {b.mainPanel1, b.mainPanel2};
        p->cam = &camera;
    }
}

}  // namespace

// Scene 1: the main menu and every panel reached from it, switched on and off in one scene.
void buildMenuScene(Scene& scene) {
    scene.createObject("AdManager").addComponent<AdManager>();
    const MenuStage stage = addStage(scene);

    // One object carries the menu's controllers; the cooldown clocks, the bonuses and the rating
    // prompt are given the same one further down.
    Object& controllers = scene.createObject("MenuControllers");
    auto& menu = controllers.addComponent<MainMenuUI>();
    auto& controller = controllers.addComponent<MainUIController>();
    auto& levels = controllers.addComponent<LevelController>();
    auto& gold = controllers.addComponent<UpdateGold>();

    ui::Canvas& canvas = ui::style::canvas(scene, "MenuCanvas");
    app::MenuBuild b{scene, canvas.object()};
    // These pointers must be set before the first builder, since each of the app builders receives
    // b.
    b.camera = &stage.camera;
    b.menu = &menu;
    b.controller = &controller;
    b.levels = &levels;
    b.gold = &gold;

    // Later screens lie over earlier ones, so the order of these calls is also the stacking order:
    // the background goes first, and the loading screen follows the panels it has to cover.
    app::buildBackground(b);
    app::buildMainMenu(b);
    app::buildLevelMap(b);
    app::buildBriefing(b);
    WeaponData& arsenal = buildArsenalScreen(scene, canvas.object(), gold);
    rewards::addCooldownClocks(scene, controllers);
    // Added once and passed to both the shop and the wheel. Calling this a second time for the
    // wheel would break the rule of one cooldown per kind.
    const rewards::BonusEntries bonuses = rewards::addBonuses(scene, controllers);
    ShopScreens shop =
        buildShopScreens(scene, canvas.object(), shopOffersWithBonuses(menu, controller, bonuses));
    app::buildDialogs(b);
    addSpinWheel(b, bonuses);
    app::buildLoadingScreen(b);
    addMenuPresentation(b);
    // Over everything: the rating a milestone victory asked for.
    RateScene& rating = buildRatingDialog(scene, canvas.object());
    controllers.addComponent<RatingPrompt>().dialog = rating.rateUS;
    app::buildProfileNotice(scene, canvas.object(), controllers);

    // Wiring waits until here because it needs the arsenal, the shop and every panel pointer in b,
    // including the loading screen's.
    connectMenu(b, stage, arsenal, shop);
    connectScreens(b, stage.camera, arsenal, shop);
}

}  // namespace ridgeline

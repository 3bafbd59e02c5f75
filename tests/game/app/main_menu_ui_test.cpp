/*
 * Drives the main menu by pressing its buttons and compares four things: stored settings, toggles
 * and pictures, audio state, and the number of clicks sounded. Where start-up behaviour matters, a
 * test writes the profile before open(), because opening the menu either keeps the stored settings
 * or replaces them with defaults. Later changes go through handlers and controls, which are
 * expected to update store and screen together. One test swaps in its own ads service to check the
 * order of advertisement and click.
 */
#include "game/app/main_menu_ui.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "game/app/main_ui_controller.h"
#include "game/data/profile_keys.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

using menu_test::MenuWorld;

namespace {

// An interstitial that notes how many clicks had sounded when it was shown.
struct OrderedAds : services::ads::AdsService {
    // Counts as loaded from the start, so a show goes through without a loading step.
    struct Ad : services::ads::Interstitial {
        engine::Audio* audio = nullptr;
        std::vector<int> clicksAtShow;
        void load(const services::ads::AdRequest&) override {}
        bool isLoaded() const override { return true; }
        // Reading the count inside show() is what captures the order: a click played before the
        // advertisement would already be included.
        void show() override { clicksAtShow.push_back(audio->playCount("click")); }
    };
    // Must be set before the menu opens, because an ad takes this pointer when it is created and
    // uses it when shown.
    engine::Audio* audio = nullptr;
    // Shares ownership, so an ad stays available to the test even after the menu has replaced it.
    std::vector<std::shared_ptr<Ad>> created;
    void initialize(const std::string&) override {}
    std::shared_ptr<services::ads::Interstitial> createInterstitial(const std::string&) override {
        auto ad = std::make_shared<Ad>();
        ad->audio = audio;
        created.push_back(ad);
        return ad;
    }
};

}  // namespace

TEST(MainMenuUI, FirstStartWritesTheDefaultsAndShowsThem) {
    MenuWorld m;
    m.open();
    auto& s = m.settings();
    EXPECT_EQ(s.getInt(keys::oncer), -1);
    EXPECT_EQ(s.getInt(keys::Music), 1);
    EXPECT_EQ(s.getInt(keys::Sound), 1);
    EXPECT_FLOAT_EQ(s.getFloat(keys::MouseSensitivity), 0.4f);
    EXPECT_EQ(s.getInt(keys::FireMode), 2);

    MainMenuUI& ui = m.get<MainMenuUI>();
    EXPECT_TRUE(ui.soundOn && ui.musicOn);
    EXPECT_FLOAT_EQ(ui.slider->value(), 0.4f);
    // Fire mode 2 is manual, so the "off" toggle of the automatic fire pair is the one selected.
    EXPECT_TRUE(ui.autoShootOff->isOn());
    EXPECT_FALSE(ui.autoShootOn->isOn());
    EXPECT_TRUE(MenuWorld::active(ui.backGroundMusic));
    EXPECT_FLOAT_EQ(m.world.engine().audio().listenerVolume(), 1.0f);
    EXPECT_EQ(m.clicks(), 0) << "starting the menu presses nothing";
    EXPECT_EQ(m.ads->created.size(), 2u) << "the menu's own request besides the wrapper's";
}

TEST(MainMenuUI, OnlyAStoredMinusOneKeepsTheSettings) {
    const struct {
        int oncer;
        bool keeps;
    } cases[] = {{-1, true}, {1, false}, {0, false}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oncer);
        MenuWorld m;
        auto& s = m.settings();
        s.setInt(keys::oncer, c.oncer);
        // The four settings all differ from their defaults (0 against 1, 0 against 1, 0.9 against
        // 0.4, 1 against 2), so the checks can tell keeping from resetting.
        s.setInt(keys::Music, 0);
        s.setInt(keys::Sound, 0);
        s.setFloat(keys::MouseSensitivity, 0.9f);
        s.setInt(keys::FireMode, 1);
        m.open();
        EXPECT_EQ(s.getInt(keys::Music), c.keeps ? 0 : 1);
        EXPECT_EQ(s.getInt(keys::Sound), c.keeps ? 0 : 1);
        EXPECT_FLOAT_EQ(s.getFloat(keys::MouseSensitivity), c.keeps ? 0.9f : 0.4f);
        EXPECT_EQ(s.getInt(keys::FireMode), c.keeps ? 1 : 2);
        EXPECT_EQ(s.getInt(keys::oncer), -1);
        EXPECT_EQ(m.get<MainMenuUI>().autoShootOn->isOn(), c.keeps);
    }
}

TEST(MainMenuUI, SoundAndMusicSwitchesWriteTheirKeysAndSwapTheirPictures) {
    MenuWorld m;
    m.open();
    MainMenuUI& ui = m.get<MainMenuUI>();
    m.click("MainMenuUI.OnSetting");
    ASSERT_TRUE(MenuWorld::active(ui.soundOnImage));

    int clicks = m.clicks();
    m.click("MainMenuUI.OnSoundOn");
    EXPECT_EQ(m.clicks(), clicks + 1);
    EXPECT_EQ(m.settings().getInt(keys::Sound), 0);
    // The two switches act differently: sound sets the listener volume to 0 and leaves the music
    // object active, while music deactivates that object.
    EXPECT_FLOAT_EQ(m.world.engine().audio().listenerVolume(), 0.0f);
    EXPECT_TRUE(MenuWorld::active(ui.backGroundMusic)) << "silent, but still on";
    EXPECT_FALSE(MenuWorld::active(ui.soundOnImage));
    EXPECT_TRUE(MenuWorld::active(ui.soundOffImage));

    m.click("MainMenuUI.OnMusicOn");
    EXPECT_EQ(m.settings().getInt(keys::Music), 0);
    EXPECT_FALSE(MenuWorld::active(ui.backGroundMusic));
    EXPECT_TRUE(MenuWorld::active(ui.musicOffImage));

    m.click("MainMenuUI.OnSoundOff");
    m.click("MainMenuUI.OnMusicOff");
    EXPECT_EQ(m.settings().getInt(keys::Sound), 1);
    EXPECT_EQ(m.settings().getInt(keys::Music), 1);
    EXPECT_FLOAT_EQ(m.world.engine().audio().listenerVolume(), 1.0f);
    EXPECT_TRUE(MenuWorld::active(ui.backGroundMusic));
    EXPECT_TRUE(MenuWorld::active(ui.soundOnImage) && MenuWorld::active(ui.musicOnImage));

    m.click("MainMenuUI.OnCloseSetting");
    EXPECT_FALSE(MenuWorld::active(ui.settingPanel));
    EXPECT_TRUE(m.canClick("MainMenuUI.OnPlay"));
}

TEST(MainMenuUI, SettingsShowTheStoredSwitchesWithoutTouchingMusicOrVolume) {
    MenuWorld m;
    m.open();
    MainMenuUI& ui = m.get<MainMenuUI>();
    m.settings().setInt(keys::Sound, 0);  // written behind the menu's back
    m.click("MainMenuUI.OnSetting");
    EXPECT_TRUE(MenuWorld::active(ui.soundOffImage));
    // Only the picture follows the store here. Opening the panel must not apply the setting, so
    // the volume remains at 1 although the key says 0.
    EXPECT_FLOAT_EQ(m.world.engine().audio().listenerVolume(), 1.0f);
}

TEST(MainMenuUI, FireModeTogglesWriteTheModeWithOneClickPerPress) {
    MenuWorld m;
    m.open();
    MainMenuUI& ui = m.get<MainMenuUI>();
    m.click("MainMenuUI.OnSetting");
    // Both toggles share one handler name, so a press by name could not say which is meant. They
    // are taken from the list instead: index 0 is automatic, index 1 manual.
    auto toggles = m.world.ui().controlsFor(m.world.scene(), "MainMenuUI._ToggleAutoFire");
    ASSERT_EQ(toggles.size(), 2u);

    int clicks = m.clicks();
    ASSERT_TRUE(m.world.ui().click(m.world.scene(), *toggles[0]));  // automatic
    EXPECT_EQ(m.settings().getInt(keys::FireMode), 1);
    EXPECT_TRUE(ui.autoShootOn->isOn());
    EXPECT_FALSE(ui.autoShootOff->isOn());
    // One press changes both toggles of the pair, yet only one click may sound.
    EXPECT_EQ(m.clicks(), clicks + 1);

    ASSERT_TRUE(m.world.ui().click(m.world.scene(), *toggles[0]));  // already chosen: nothing
    EXPECT_EQ(m.clicks(), clicks + 1);

    ASSERT_TRUE(m.world.ui().click(m.world.scene(), *toggles[1]));  // manual
    EXPECT_EQ(m.settings().getInt(keys::FireMode), 2);
    EXPECT_TRUE(ui.autoShootOff->isOn());
    EXPECT_EQ(m.clicks(), clicks + 2);

    // Changed from code, not by a press. The stored mode is 2, so manual is switched on again and
    // the store keeps its value.
    ui.autoShootOff->setIsOn(false);  // a pair with neither on is put back from the store
    EXPECT_TRUE(ui.autoShootOff->isOn());
    EXPECT_EQ(m.settings().getInt(keys::FireMode), 2);
}

TEST(MainMenuUI, AStoredFireModeOfZeroSelectsManualAndIsWrittenBack) {
    MenuWorld m;
    // Without this marker the menu would replace the stored 0 with the default 2 before the
    // toggles are set.
    m.settings().setInt(keys::oncer, -1);
    m.settings().setInt(keys::FireMode, 0);
    m.open();
    EXPECT_TRUE(m.get<MainMenuUI>().autoShootOff->isOn());
    EXPECT_FALSE(m.get<MainMenuUI>().autoShootOn->isOn());
    // Manual is selected on screen, but the stored number stays 0 and is not turned into 2.
    EXPECT_EQ(m.settings().getInt(keys::FireMode), 0);
    EXPECT_TRUE(m.settings().hasKey("FireMode"));
}

TEST(MainMenuUI, TheSensitivitySliderStoresItsValueInSteps) {
    MenuWorld m;
    m.open();
    MainMenuUI& ui = m.get<MainMenuUI>();
    m.click("MainMenuUI.OnSetting");
    const int clicks = m.clicks();
    // The expected values fit steps of 0.05: 0.73 / 0.05 = 14.6 rounds to 15, giving 0.75, and
    // 0.41 / 0.05 = 8.2 rounds to 8, giving 0.40. A value of 2.0 is limited to 1.0.
    const struct {
        float moved, stored;
    } cases[] = {{0.73f, 0.75f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {0.41f, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        ui.slider->setValue(c.moved);
        EXPECT_FLOAT_EQ(m.settings().getFloat(keys::MouseSensitivity), c.stored);
        // The slider itself moves to the stepped value, so what it shows and what is stored agree.
        EXPECT_FLOAT_EQ(ui.slider->value(), c.stored);
    }
    // The last case left 0.4, which the label writes with two decimals.
    EXPECT_EQ(ui.sensitivityValue->text, "0.40");
    EXPECT_EQ(m.clicks(), clicks) << "the slider does not click";
}

TEST(MainMenuUI, InterstitialsComeBeforeTheClickOnSettingsAndQuit) {
    MenuWorld m;
    auto ads = std::make_shared<OrderedAds>();
    ads->audio = &m.world.engine().audio();
    // Replaces the service before the menu opens, so that the menu's requests go to this one.
    m.world.engine().services().set<services::ads::AdsService>(ads);
    m.open();
    ASSERT_FALSE(ads->created.empty());
    // The newest request is the one the menu holds and shows.
    auto& held = *ads->created.back();

    m.click("MainMenuUI.OnSetting");
    m.click("MainMenuUI.OnCloseSetting");
    // Taken after the settings presses have sounded. If the quit handler clicked before showing
    // its advertisement, the second entry would be before + 1.
    const int before = m.clicks();
    m.click("MainMenuUI.OnEXitGame");
    ASSERT_EQ(held.clicksAtShow.size(), 2u);
    EXPECT_EQ(held.clicksAtShow[0], 0);
    EXPECT_EQ(held.clicksAtShow[1], before);
    EXPECT_EQ(m.clicks(), before + 1);
}

TEST(MainMenuUI, TheQuitDialogHidesTheMenuAndQuitsWithoutWritingAnything) {
    MenuWorld m;
    m.open();
    MainMenuUI& ui = m.get<MainMenuUI>();
    m.click("MainMenuUI.OnEXitGame");
    EXPECT_TRUE(MenuWorld::active(ui.quitPanel));
    EXPECT_FALSE(MenuWorld::active(ui.MainPanel1) || MenuWorld::active(ui.MainPanel2));
    m.click("MainMenuUI.OnNoQuit");
    EXPECT_FALSE(MenuWorld::active(ui.quitPanel));
    EXPECT_TRUE(MenuWorld::active(ui.MainPanel1) && MenuWorld::active(ui.MainPanel2));

    m.click("MainMenuUI.OnEXitGame");
    // The snapshot is taken with the dialog already open, so the comparison covers the Yes press
    // alone.
    const auto before = m.settings().all();
    ASSERT_TRUE(m.world.click("MainMenuUI.OnYesQuit"));
    EXPECT_TRUE(m.world.platform().quitRequested());
    EXPECT_EQ(m.settings().all(), before);
}

TEST(MainMenuUI, LinksOpenTheConfiguredAddresses) {
    MenuWorld m;
    m.open();
    MainMenuUI& ui = m.get<MainMenuUI>();
    m.click("MainMenuUI.OnPriva");
    m.click("MainMenuUI.OnMoreGames");
    m.click("MainMenuUI.OnRateUs");
    // The list is compared in the order of the presses, so a link wired to the wrong button fails
    // too.
    EXPECT_EQ(m.world.platform().openedUrls(),
              (std::vector<std::string>{ui.privacyUrl, ui.moreGamesUrl, ui.rateUsUrl}));
    EXPECT_EQ(ui.privacyUrl, build_config::urlPrivacy);
    EXPECT_EQ(m.clicks(), 3);
}

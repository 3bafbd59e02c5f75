#include "game/rewards/bonus_offer.h"

#include <cctype>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/settings/settings.h"
#include "game/app/ad_manager.h"
#include "game/app/interstitial_overlay.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"
#include "game/rewards/time_stamp.h"

namespace ridgeline {

namespace {
template <class Clock>
std::string countdownOf(const engine::Ref<Clock>& clock) {
    const Clock* c = clock.get();
    if (!c || !c->running()) return "...";
    return rewards::minutesText(c->minutes, c->seconds);
}
}  // namespace

void BonusOffer::update() {
    const std::string text = labelText();
    if (auto* t = label.get(); t && t->text != text) t->text = text;
    if (auto* b = button.get()) b->interactable = available();
}

void BonusOffer::click() {
    playMenuClick(cam, clickSound);
}

void BonusOffer::credit() {
    if (rewardKey.empty()) return;
    engine::Settings& s = settings();
    s.setInt(rewardKey, s.getInt(rewardKey) + amount);
}

std::string BonusOffer::currencyName() const {
    std::string name = rewardKey;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void BonusOffer::describe(engine::Describer& d) {
    d.field("rewardKey", rewardKey).field("amount", amount).field("label", label).field("cam", cam);
}

// ---- free bonus ----

void FreeBonus::start() {
    if (!clock) clock = scene().findFirst<StaticTime>(true);
    if (!cam) cam = scene().findObjectWithTag("MainCamera");
}

bool FreeBonus::available() const {
    return settings().getInt(keys::StaticAllow) == 1;
}

std::string FreeBonus::labelText() const {
    if (available()) return "FREE +" + std::to_string(amount) + " " + currencyName();
    return "FREE IN " + countdownOf(clock);
}

void FreeBonus::OnClaim() {
    click();
    if (!available()) return;
    credit();
    settings().setInt(keys::StaticAllow, 0);
}

// ---- video bonus ----

void VideoBonus::start() {
    if (!clock) clock = scene().findFirst<VideoTime>(true);
    if (!cam) cam = scene().findObjectWithTag("MainCamera");
}

bool VideoBonus::adReady() const {
    const AdManager* ads = scene().findFirst<AdManager>(true);
    return ads && ads->interstitial && ads->interstitial->isLoaded();
}

bool VideoBonus::available() const {
    return !watching && settings().getInt(keys::VideoAllow) == 1 && adReady();
}

std::string VideoBonus::labelText() const {
    if (watching) return "WATCHING...";
    if (settings().getInt(keys::VideoAllow) != 1) return "VIDEO IN " + countdownOf(clock);
    if (!adReady()) return "VIDEO LOADING...";
    return "VIDEO +" + std::to_string(amount) + " " + currencyName();
}

void VideoBonus::OnWatch() {
    if (!available()) {
        click();
        return;
    }
    // A button that shows an advertisement hands over to the ad wrapper first.
    AdManager* ads = scene().findFirst<AdManager>(true);
    ads->LoadIntestellarAds();
    click();
    watching = true;
    startRoutine(waitForClose());
}

engine::Routine VideoBonus::waitForClose() {
    // The advertisement covers the screen until the player closes it.
    do {
        co_await engine::NextFrame{};
    } while (scene().findFirst<Interstitial>(true) != nullptr);
    watching = false;
    credit();
    settings().setInt(keys::VideoAllow, 0);
    if (AdManager* ads = scene().findFirst<AdManager>(true)) ads->RequestInterstitial();
}

void VideoBonus::describe(engine::Describer& d) {
    BonusOffer::describe(d);
    d.field("watching", watching);
}

}  // namespace ridgeline

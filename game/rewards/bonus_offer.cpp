/*
 * Runs two repeatable rewards, one free and one earned by watching an advertisement. Each is open
 * while its flag in the settings is 1; claiming credits the prize and sets the flag to 0, after
 * which the button shows a countdown. bonusEntry wraps either one as a row for an offer panel,
 * whose callbacks read the bonus's current state. The video bonus pays only after the
 * advertisement has gone, from a routine that waits for it.
 */
#include "game/rewards/bonus_offer.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/settings/settings.h"
#include "game/app/ad_manager.h"
#include "game/app/interstitial.h"
#include "game/data/credit.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"
#include "game/rewards/time_stamp.h"

namespace ridgeline {

namespace {
template <class Clock>
std::string countdownOf(const engine::Ref<Clock>& clock) {
    const Clock* c = clock.get();
    // With no clock, or one that is not running, there is no time to show, so the plain word
    // stands in.
    if (!c || !c->running()) return "WAIT";
    return "WAIT " + rewards::minutesText(c->minutes, c->seconds);
}
}  // namespace

void BonusOffer::click() {
    playMenuClick(cam, clickSound);
}

void BonusOffer::credit() {
    // Without a reward key there is nothing to credit; the callers still set their flag to 0.
    if (rewardKey.empty()) return;
    engine::Settings& s = settings();
    ridgeline::credit(s, rewardKey, amount);
}

std::string BonusOffer::prize() const {
    return std::to_string(amount) + " " + rewardKey;
}

void BonusOffer::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(rewardKey))
        .field(ENGINE_NAMED(amount))
        .field("buttonText", buttonText())
        .field("available", available())
        .field(ENGINE_NAMED(cam));
}

Offer bonusEntry(BonusOffer& bonus) {
    // The callbacks hold this handle rather than the reference, so a row that outlives its bonus
    // does nothing.
    engine::Ref<BonusOffer> ref(&bonus);
    Offer o;
    o.text = bonus.line();
    o.label = bonus.buttonText();
    o.handler = bonus.handlerName();
    o.take = [ref] {
        if (BonusOffer* b = ref.get()) b->take();
    };
    o.refresh = [ref](OfferRow& row) {
        const BonusOffer* b = ref.get();
        if (!b) return;
        const std::string text = b->buttonText();
        // Written only when it differs, so an unchanged label is left alone on each refresh.
        if (auto* t = row.label.get(); t && t->text != text) t->text = text;
        if (auto* button = row.button.get()) button->interactable = b->available();
    };
    return o;
}

// ---- free bonus ----

void FreeBonus::start() {
    // A clock or camera already linked is kept; the search only fills the gaps.
    if (!clock) clock = scene().findFirst<StaticTime>(true);
    if (!cam) cam = scene().findObjectWithTag("MainCamera");
}

bool FreeBonus::available() const {
    return settings().getInt(keys::StaticAllow) == 1;
}

std::string FreeBonus::line() const {
    return "Free bonus: " + prize() + ", again two minutes later.";
}

std::string FreeBonus::buttonText() const {
    return available() ? "CLAIM" : countdownOf(clock);
}

void FreeBonus::OnClaim() {
    click();
    // Checked again here because the button may not yet show that the bonus has closed; the click
    // still sounds.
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
    // While one video is being watched the bonus is closed, so a second press cannot start another
    // wait and pay twice.
    return !watching && settings().getInt(keys::VideoAllow) == 1 && adReady();
}

std::string VideoBonus::line() const {
    return "Watch a short video: " + prize() + ", again five minutes later.";
}

std::string VideoBonus::buttonText() const {
    // The order matters: the flag stays 1 during a video, so watching is tested first, and a
    // missing advertisement is reported only once the countdown is over.
    if (watching) return "WATCHING";
    if (settings().getInt(keys::VideoAllow) != 1) return countdownOf(clock);
    if (!adReady()) return "LOADING";
    return "WATCH";
}

void VideoBonus::OnWatch() {
    if (!available()) {
        click();
        return;
    }
    // A button that shows an advertisement hands over to the ad wrapper first.
    AdManager* ads = scene().findFirst<AdManager>(true);
    // No null check is needed: available() has just found the manager by the same search.
    ads->LoadIntestellarAds();
    click();
    watching = true;
    startRoutine(waitForClose());
}

engine::Routine VideoBonus::waitForClose() {
    // The advertisement covers the screen until the player closes it.
    do {
        // Waits a frame before the first look, which gives the advertisement time to appear;
        // testing at once could find none and pay immediately.
        co_await engine::NextFrame{};
    } while (scene().findFirst<Interstitial>(true) != nullptr);
    watching = false;
    credit();
    settings().setInt(keys::VideoAllow, 0);
    // Asks for the next advertisement now, so that it can load during the countdown.
    if (AdManager* ads = scene().findFirst<AdManager>(true)) ads->RequestInterstitial();
}

void VideoBonus::describe(engine::Describer& d) {
    BonusOffer::describe(d);
    d.field(ENGINE_NAMED(watching));
}

}  // namespace ridgeline

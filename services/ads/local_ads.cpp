/*
 * Simulates interstitial ads against the caller's clock, with no timer or thread: load() notes
 * when the ad will be ready and isLoaded() compares that with the clock when asked. show() uses
 * the ad up, raises the service's count and passes the unit id to the presenter.
 */
#include "services/ads/local_ads.h"

namespace services::ads {

class LocalAdsService::LocalInterstitial : public Interstitial {
public:
    LocalInterstitial(LocalAdsService& owner, std::string adUnitId)
        : owner_(owner), adUnitId_(std::move(adUnitId)) {}

    void load(const AdRequest&) override {
        // With a negative delay requested_ stays false, and so does isLoaded().
        if (owner_.loadDelay_ < 0.0) return;
        readyAt_ = owner_.clock_() + owner_.loadDelay_;
        requested_ = true;
    }
    bool isLoaded() const override { return requested_ && !shown_ && owner_.clock_() >= readyAt_; }
    void show() override {
        if (!isLoaded()) return;
        // An interstitial is shown once; showing it used it up.
        shown_ = true;
        ++owner_.shown_;
        if (owner_.presenter_) owner_.presenter_(adUnitId_);
    }

private:
    // A plain reference: the service must outlive the interstitials it hands out.
    LocalAdsService& owner_;
    std::string adUnitId_;
    double readyAt_ = 0.0;
    bool requested_ = false;
    bool shown_ = false;
};

LocalAdsService::LocalAdsService(Clock clock, double loadDelaySeconds, Presenter presenter)
    : clock_(std::move(clock)), loadDelay_(loadDelaySeconds), presenter_(std::move(presenter)) {}

void LocalAdsService::initialize(const std::string&) {
    initialized_ = true;
}

std::shared_ptr<Interstitial> LocalAdsService::createInterstitial(const std::string& adUnitId) {
    return std::make_shared<LocalInterstitial>(*this, adUnitId);
}

}  // namespace services::ads

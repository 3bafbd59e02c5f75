#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/ads/ads.h"

namespace services::ads {

// Stands in for the ads network on the desktop: an interstitial finishes loading after a
// configurable delay of real time and is shown by a presenter (the app draws a closable
// full-screen panel). A negative delay means ads never load.
class LocalAdsService : public AdsService {
public:
    using Clock = std::function<double()>;  // seconds of real time
    using Presenter = std::function<void(const std::string& adUnitId)>;

    LocalAdsService(Clock clock, double loadDelaySeconds, Presenter presenter);

    void initialize(const std::string& appId) override;
    std::shared_ptr<Interstitial> createInterstitial(const std::string& adUnitId) override;

    bool initialized() const { return initialized_; }
    int shownCount() const { return shown_; }

private:
    class LocalInterstitial;
    Clock clock_;
    double loadDelay_;
    Presenter presenter_;
    bool initialized_ = false;
    int shown_ = 0;
};

// A controllable stand-in for tests: records every call; the test decides when an
// interstitial has loaded.
class FakeAdsService : public AdsService {
public:
    struct FakeInterstitial : Interstitial {
        std::string adUnitId;
        std::vector<AdRequest> requests;
        bool loaded = false;
        int shows = 0;
        void load(const AdRequest& request) override { requests.push_back(request); }
        bool isLoaded() const override { return loaded; }
        void show() override { ++shows; }
    };

    void initialize(const std::string& appId) override { initializedWith.push_back(appId); }
    std::shared_ptr<Interstitial> createInterstitial(const std::string& adUnitId) override {
        auto i = std::make_shared<FakeInterstitial>();
        i->adUnitId = adUnitId;
        i->loaded = loadImmediately;
        created.push_back(i);
        return i;
    }
    int totalShows() const {
        int n = 0;
        for (auto& i : created) n += i->shows;
        return n;
    }

    bool loadImmediately = false;
    std::vector<std::string> initializedWith;
    std::vector<std::shared_ptr<FakeInterstitial>> created;
};

}  // namespace services::ads

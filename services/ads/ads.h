#pragma once
#include <memory>
#include <optional>
#include <string>

namespace services::ads {

// An ad request, optionally marked as coming from a test device.
struct AdRequest {
    std::optional<std::string> testDeviceId;
};

class Interstitial {
public:
    virtual ~Interstitial() = default;
    // Returns at once; loading goes on inside the service.
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

// Rewarded video: the game never creates one, but the wrapper can show one if it exists.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace services::ads

#pragma once
#include "engine/platform/platform.h"

namespace engine {

// The browser as the game's operating system: addresses open in a new tab, shared texts go to
// the browser's share sheet where it has one (phones) and to the clipboard elsewhere.
class WebPlatform : public Platform {
public:
    using Platform::Platform;

    // Whether the page runs on a touch screen (any touch point the browser reports).
    static bool browserHasTouch();
    // Whether the browser refused persistent storage, so the profile lives only as long as the
    // page (private windows, a full quota).
    static bool storageRefused();

protected:
    bool launchBrowser(const std::string& url) override;
    ShareResult launchShare(const std::string& text) override;
};

}  // namespace engine

#pragma once
#include <SDL.h>

#include "engine/core/display.h"

namespace engine::window {

class SdlWindow;

// The display of a real window. The render resolution follows the window's size until
// the game sets one; full screen switches the window to desktop full screen.
class WindowDisplay : public Display {
public:
    explicit WindowDisplay(SdlWindow& window) : window_(&window) {}

    void setResolution(int width, int height, bool fullscreen) override;
    bool saveScreenshot(const std::string& path) override;

    // Called by the window when its drawable size changes.
    void windowResized(int width, int height);
    // Called by the window when the player switches full screen: the flag follows, the
    // render resolution stays the game's choice.
    void fullscreenChanged(bool fullscreen);
    // The window is going away; the display keeps its last sizes.
    void detach() { window_ = nullptr; }
    bool resolutionChosen() const { return chosen_; }

private:
    SdlWindow* window_;
    bool chosen_ = false;
};

}  // namespace engine::window

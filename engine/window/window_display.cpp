/*
 * Passes resolution, full-screen and screenshot requests on to the window and takes its size
 * reports back. Reports call the base class directly, so they neither count as the game's choice
 * nor loop back into the window.
 */
#include "engine/window/window_display.h"

#include "engine/window/sdl_window.h"

namespace engine::window {

void WindowDisplay::setResolution(int width, int height, bool fullscreen) {
    chosen_ = true;
    const bool wasFullscreen = this->fullscreen();
    Display::setResolution(width, height, fullscreen);
    // An unchanged flag skips the window, so a new resolution alone never switches modes.
    if (window_ && fullscreen != wasFullscreen) window_->setFullscreen(fullscreen);
}

bool WindowDisplay::saveScreenshot(const std::string& path) {
    return window_ && window_->saveScreenshot(path);
}

void WindowDisplay::fullscreenChanged(bool fullscreen) {
    Display::setResolution(width(), height(), fullscreen);
}

void WindowDisplay::windowResized(int width, int height) {
    setNativeSize(width, height);
    if (!chosen_) Display::setResolution(width, height, fullscreen());
}

}  // namespace engine::window

#pragma once
#include <algorithm>
#include <string>

namespace engine {

// The screen. Headless runs keep a virtual screen of the same size as the window would be.
class Display {
public:
    virtual ~Display() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    bool fullscreen() const { return fullscreen_; }
    // Native size of the screen or window the game runs in.
    int nativeWidth() const { return nativeWidth_; }
    int nativeHeight() const { return nativeHeight_; }

    // The 3D view renders at this resolution and is scaled to the window. It is never larger
    // than the screen: more pixels than the screen shows only cost time and memory, and past
    // the GPU's limits the view could not be drawn at all.
    virtual void setResolution(int width, int height, bool fullscreen) {
        width_ = std::clamp(width, 1, nativeWidth_);
        height_ = std::clamp(height, 1, nativeHeight_);
        fullscreen_ = fullscreen;
    }
    // Writes a PNG of what the window shows; false when there is no window (headless).
    virtual bool saveScreenshot(const std::string& /*path*/) { return false; }
    // Called by the window backend when the window changes size.
    void setNativeSize(int width, int height) {
        nativeWidth_ = std::max(width, 1);
        nativeHeight_ = std::max(height, 1);
        width_ = std::min(width_, nativeWidth_);
        height_ = std::min(height_, nativeHeight_);
    }

private:
    int width_ = 1280;
    int height_ = 720;
    int nativeWidth_ = 1280;
    int nativeHeight_ = 720;
    bool fullscreen_ = false;
};

}  // namespace engine

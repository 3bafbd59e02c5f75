#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the operating system offers the game.
class Platform {
public:
    Platform(std::string identifier, std::filesystem::path dataDirectory, bool installedOnDevice = false);
    virtual ~Platform();

    const std::string& identifier() const { return identifier_; }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    // True only when running as an installed app on a phone.
    bool installedOnDevice() const { return installedOnDevice_; }

    // Whether the device has a touch screen (always on an installed app), and whether the
    // on-screen controls are wanted whatever the device (--touch).
    bool hasTouchScreen() const { return touchScreen_ || installedOnDevice_; }
    void setTouchScreen(bool present) { touchScreen_ = present; }
    bool touchControlsForced() const { return touchControlsForced_; }
    void setTouchControlsForced(bool forced) { touchControlsForced_ = forced; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an http or https address in the system browser. Anything else is refused
    // (returns false), so no data can turn this into running a program or opening a file.
    bool openUrl(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Hands a text to the system's share dialog. On a phone this is an intent with the
    // action ACTION_SEND, the type "text/plain" and EXTRA_TEXT = the text, started from the
    // current activity (the Android backend's job); a desktop has no share dialog, so the
    // text goes on the clipboard. Only the text is handed over: no subject, no file.
    enum class ShareResult { Failed, ShareDialog, CopiedToClipboard };
    ShareResult shareText(std::string_view text);
    const std::vector<std::string>& sharedTexts() const { return sharedTexts_; }
    // The window backend puts its clipboard here; without one nothing can be shared.
    using ClipboardWriter = std::function<bool(const std::string&)>;
    void setClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }
    // The program that opens addresses ("xdg-open"), given the address as its one argument.
    void setBrowserProgram(std::string program) { browserProgram_ = std::move(program); }
    // Collects the exit of browser launchers that have finished, so none lingers as a
    // zombie; the engine calls it every frame. Returns how many are still running.
    int reapFinishedChildren();

    static bool isWebAddress(std::string_view url);
    // $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier>.
    static std::filesystem::path defaultDataDirectory(const std::string& identifier);

protected:
    // Launches the browser; the headless platform only records the address.
    virtual bool launchBrowser(const std::string& url);
    // The phone backend overrides this to start the share intent.
    virtual ShareResult launchShare(const std::string& text);

private:
    std::string identifier_;
    std::filesystem::path dataDirectory_;
    bool installedOnDevice_;
    bool quitRequested_ = false;
    bool touchScreen_ = false;
    bool touchControlsForced_ = false;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> sharedTexts_;
    ClipboardWriter clipboard_;
    std::string browserProgram_ = "xdg-open";
    std::vector<int> children_;
};

// Records addresses instead of starting a browser: tests and headless runs.
class HeadlessPlatform : public Platform {
public:
    using Platform::Platform;

protected:
    bool launchBrowser(const std::string&) override { return true; }
    // The recorded list stands in for the clipboard.
    ShareResult launchShare(const std::string&) override { return ShareResult::CopiedToClipboard; }
};

}  // namespace engine

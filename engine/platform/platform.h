#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the operating system offers the game.
class Platform {
public:
    Platform(std::string identifier, std::filesystem::path dataDirectory, bool installedOnDevice = false);
    virtual ~Platform() = default;

    const std::string& identifier() const { return identifier_; }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    // True only when running as an installed app on a phone.
    bool installedOnDevice() const { return installedOnDevice_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an http or https address in the system browser. Anything else is refused
    // (returns false), so no data can turn this into running a program or opening a file.
    bool openUrl(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    static bool isWebAddress(std::string_view url);
    // $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier>.
    static std::filesystem::path defaultDataDirectory(const std::string& identifier);

protected:
    // Launches the browser; the headless platform only records the address.
    virtual bool launchBrowser(const std::string& url);

private:
    std::string identifier_;
    std::filesystem::path dataDirectory_;
    bool installedOnDevice_;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
};

// Records addresses instead of starting a browser: tests and headless runs.
class HeadlessPlatform : public Platform {
public:
    using Platform::Platform;

protected:
    bool launchBrowser(const std::string&) override { return true; }
};

}  // namespace engine

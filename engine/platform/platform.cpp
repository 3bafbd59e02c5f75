/*
 * Opens web addresses by spawning a browser program and passes shared text to a clipboard
 * function, keeping a record of both. The public calls do the checking and recording and leave the
 * launch itself to virtual methods that subclasses replace. Spawned process ids stay in one list
 * until a wait that does not block finds them ended.
 */
#include "engine/platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>

#include "engine/base/log.h"

extern char** environ;

namespace engine {

Platform::Platform(std::string identifier, std::filesystem::path dataDirectory, bool installedOnDevice)
    : identifier_(std::move(identifier)),
      dataDirectory_(std::move(dataDirectory)),
      installedOnDevice_(installedOnDevice) {}

Platform::~Platform() {
    reapFinishedChildren();
}

int Platform::reapFinishedChildren() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        pid_t r = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        // 0 means still running and keeps the id. A positive result is a child just collected, -1
        // one that cannot be waited for; both leave the list.
        return r != 0;  // ended (or no longer ours)
    });
    return static_cast<int>(children_.size());
}

bool Platform::isWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Control characters and spaces have no place in an address handed to another program.
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return false;
    return true;
}

bool Platform::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        log().warning("refused to open a non-web address");
        return false;
    }
    std::string u(url);
    // Recorded before the launch, so addresses whose browser failed to start are listed too;
    // shareText records only after success.
    openedUrls_.push_back(u);
    return launchBrowser(u);
}

Platform::ShareResult Platform::shareText(std::string_view text) {
    std::string t(text);
    ShareResult r = launchShare(t);
    if (r != ShareResult::Failed) sharedTexts_.push_back(std::move(t));
    return r;
}

Platform::ShareResult Platform::launchShare(const std::string& text) {
    if (clipboard_ && clipboard_(text)) return ShareResult::CopiedToClipboard;
    return ShareResult::Failed;
}

bool Platform::launchBrowser(const std::string& url) {
    // No shell: the address is a single argument of xdg-open.
    reapFinishedChildren();
    // argv needs writable characters, which this copy provides.
    std::string program = browserProgram_;
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log().warning("could not start the system browser");
        return false;
    }
    // xdg-open returns soon after handing the address over; its exit is collected by a
    // later frame, never waited for.
    children_.push_back(static_cast<int>(pid));
    return true;
}

std::filesystem::path Platform::defaultDataDirectory(const std::string& identifier) {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / identifier;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / identifier;
    return std::filesystem::current_path() / ("." + identifier);
}

}  // namespace engine

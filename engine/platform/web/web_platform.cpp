#include "engine/platform/web/web_platform.h"

#include <emscripten.h>
#include <spawn.h>

#include <cerrno>

// Emscripten's C library declares posix_spawnp without having it. Only the desktop's browser
// launcher calls it, which WebPlatform replaces; a page can start no program.
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}

namespace engine {

bool WebPlatform::browserHasTouch() {
    return EM_ASM_INT({ return (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) ? 1 : 0; }) != 0;
}

bool WebPlatform::storageRefused() {
    return EM_ASM_INT({ return Module['ridgelineStorage'] && Module['ridgelineStorage'].refused ? 1 : 0; }) !=
           0;
}

bool WebPlatform::launchBrowser(const std::string& url) {
    // openUrl has already refused anything but http and https. "noopener" keeps the opened
    // page from reaching back into the game's.
    return EM_ASM_INT(
               {
                   try {
                       window.open(UTF8ToString($0), '_blank', 'noopener');
                       return 1;
                   } catch (e) {
                       return 0;
                   }
               },
               url.c_str()) != 0;
}

Platform::ShareResult WebPlatform::launchShare(const std::string& text) {
    const int how = EM_ASM_INT(
        {
            var text = UTF8ToString($0);
            if (navigator.share) {
                navigator.share({text : text}).catch(function(){});
                return 1;
            }
            if (navigator.clipboard && navigator.clipboard.writeText) {
                navigator.clipboard.writeText(text).catch(function(){});
                return 2;
            }
            return 0;
        },
        text.c_str());
    if (how == 1) return ShareResult::ShareDialog;
    if (how == 2) return ShareResult::CopiedToClipboard;
    return ShareResult::Failed;
}

}  // namespace engine

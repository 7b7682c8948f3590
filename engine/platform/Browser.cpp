// The platform services in a browser page: links in a new tab, the browser's online flag, a
// screen wake lock. Same interface as the desktop's (Desktop.h).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include "engine/core/Log.h"
#include "engine/platform/Desktop.h"

namespace engine::platform {

bool networkReachable() { return EM_ASM_INT(return navigator.onLine ? 1 : 0;) != 0; }

bool openUrl(const std::string& url) {
    if (!isSafeUrl(url)) {
        log::warn("not opening '{}': only http(s) and mailto links are opened", url);
        return false;
    }
    // noopener: the page we open gets no handle back to the game's tab. With it, window.open
    // answers null even when the tab opened, so there is nothing to check.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}

void installDesktopServices(PlatformServices& s) {
    s.openUrl = [](const std::string& url) { openUrl(url); };
    s.networkReachable = [] { return networkReachable(); };
    s.exportUsageLog = [] { EM_ASM(Module.qvDownloadEvents();); };
    s.canQuit = false;  // a page cannot close its own tab
    s.tiltAskAt = [](float x, float y, float w, float h) {
        EM_ASM({ Module.qvTiltAskAt = $2 > 0 ? ({x : $0, y : $1, w : $2, h : $3}) : null; }, x, y, w, h);
    };
    // Best effort: browsers grant a wake lock only to a visible page, and some not at all.
    s.keepScreenAwake = [] {
        EM_ASM({
            if (navigator.wakeLock) navigator.wakeLock.request('screen').catch(function(){});
        });
    };
}

}  // namespace engine::platform
#endif

/*
 * Compiles the link check for every platform and the rest only outside a browser. A link has to
 * pass isSafeUrl before openUrl gives it to SDL or, if SDL fails, to xdg-open;
 * installDesktopServices exposes these functions to the engine as lambdas.
 */
#include "engine/platform/Desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#ifndef __EMSCRIPTEN__  // a browser's versions are in Browser.cpp
#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"

extern char** environ;
#endif

namespace engine::platform {

bool isSafeUrl(const std::string& url) {
    auto lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
    if (!scheme || url.size() > 2048) return false;
    // Taken as unsigned, UTF-8 bytes from 0x80 up pass; as negative signed chars they would count
    // as <= 0x20 and be refused.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

#ifndef __EMSCRIPTEN__
bool networkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // getifaddrs may list an interface with a null address, which must be skipped before its
        // family is read.
        if (!a->ifa_addr) continue;
        int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

bool openUrl(const std::string& url) {
    if (!isSafeUrl(url)) {
        log::warn("not opening '{}': only http(s) and mailto links are opened", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    // SDL without a handler: start xdg-open directly, the link as its one argument.
    pid_t pid = 0;
    // argv takes non-const pointers, hence the local writable copies of name and link.
    char prog[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
        log::warn("cannot open {}: no xdg-open", url);
        return false;
    }
    // xdg-open hands over to the browser and exits; reap it so no zombie is left.
    int status = 0;
    // Blocks the caller until xdg-open exits, since its exit code decides the result.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void installDesktopServices(PlatformServices& s) {
    // The bool is dropped here, so through the service a refused link shows only in the log.
    s.openUrl = [](const std::string& url) { openUrl(url); };
    s.networkReachable = [] { return networkReachable(); };
    s.keepScreenAwake = [] { SDL_DisableScreenSaver(); };
}
#endif

}  // namespace engine::platform

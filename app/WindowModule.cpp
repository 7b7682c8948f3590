// The window's libraries (SDL, the GL driver, the mixer and its codecs, the font renderer) are
// opened only when a window opens: a headless run never pays for loading them.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/Options.h"
#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace app {

#ifdef __EMSCRIPTEN__
int runWindow(const Options& o) { return playInWindow(o); }
#else
namespace {
constexpr const char* kModule = "quorvant-window.so";

// Beside the executable in a build tree; installed, in the package's private library folder.
std::vector<std::filesystem::path> modulePlaces() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto dir = exe.parent_path();
    return {dir / kModule, dir.parent_path() / "lib/games/quorvant" / kModule};
}
}  // namespace

int runWindow(const Options& o) {
    std::string why = "not found beside the game";
    for (const auto& place : modulePlaces()) {
        std::error_code ec;
        if (!std::filesystem::exists(place, ec)) continue;
        // Bound at once: a missing symbol is an error here, not a crash in play.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            why = dlerror();
            break;
        }
        using Play = int (*)(const Options*);
        if (auto play = reinterpret_cast<Play>(dlsym(module, "quorvant_play_in_window"))) return play(&o);
        why = place.string() + " has no window entry";
        break;
    }
    engine::log::tell("cannot load the window ({}).\nRun 'quorvant --headless' to play without a window.", why);
    return 1;
}
#endif

}  // namespace app

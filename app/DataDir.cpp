#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Options.h"
#include "engine/core/Log.h"

namespace app {

std::string resolveDataDir(const std::string& requested) {
    std::filesystem::path dir;
    if (!requested.empty()) {
        dir = requested;
    } else {
#ifdef __EMSCRIPTEN__
        return "/data";  // mounted on IndexedDB by the page
#endif
        // SDL takes an empty XDG_DATA_HOME literally and would write to the filesystem root.
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && !*x) unsetenv("XDG_DATA_HOME");
        if (char* p = SDL_GetPrefPath("Quorvant", "quorvant")) {
            dir = p;
            SDL_free(p);
        } else {
            dir = std::filesystem::current_path() / "quorvant-data";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        engine::log::warn("cannot create data folder {}: {}", dir.string(), ec.message());
        // A folder the player named must work; the default one only costs saving (the store says so).
        if (!requested.empty()) return {};
    }
    return dir.string();
}

}  // namespace app

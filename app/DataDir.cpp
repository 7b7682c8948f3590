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
        // The per-user data folder of the XDG base directories, as the window library would
        // name it, found without loading that library; an empty XDG_DATA_HOME means unset.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) dir = std::filesystem::path(xdg) / "quorvant/";
        else if (home && *home) dir = std::filesystem::path(home) / ".local/share/quorvant/";
        else dir = std::filesystem::current_path() / "quorvant-data";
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

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Options.h"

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
    if (ec) std::fprintf(stderr, "quorvant: cannot create data folder %s: %s\n", dir.c_str(), ec.message().c_str());
    return dir.string();
}

}  // namespace app

// Folders the game writes files of its own to; the app fills them in at start-up.
#pragma once
#include <string>

namespace game {

struct AppPaths {
    // The app's persistent data folder: pictures made for sharing are written here. The app sets
    // it to its data folder (--data-dir or the per-user one); empty means the working directory.
    inline static std::string persistentDataPath;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() { persistentDataPath.clear(); }
};

}  // namespace game

// Command-line options of the quorvant executable.
#pragma once
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool autopilot = false;
    int level = 0;         // 0: a built-in scene (--scene)
    std::string scene;     // empty: "MainMenu" in the window, "Demo" headless
    long long frames = 0;  // 0: until the level ends (headless) or the window closes
    std::string dataDir;   // empty: the per-user data folder
    std::string inputScript;
    std::string recordFile;
    std::string replayFile;
    std::string settingsFile;
    std::string contentDir;  // empty: installed beside the binary, else the build tree
    bool profile = false;    // headless: print where the frames' time went, at exit
};

// The per-user data folder (created), or the given one; empty when the given one cannot be made.
std::string resolveDataDir(const std::string& requested);

// Every scene the game has; headless runs print their events.
void registerGameScenes(engine::Engine& eng, const Options& o, bool printEvents);
std::string startScene(const Options& o, bool headless);

int runHeadless(const Options& o);
int runWindow(const Options& o);

}  // namespace app

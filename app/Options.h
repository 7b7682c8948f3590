// Command-line options of the quorvant executable.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
struct InputEvent;
class ScriptedInput;
}  // namespace engine

namespace app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool autopilot = false;
    int level = 0;         // 0: a built-in scene (--scene)
    std::string scene;     // empty: "MainMenu"
    long long frames = 0;  // 0: until the level ends (headless) or the window closes
    std::string dataDir;   // empty: the per-user data folder
    std::string inputScript;
    std::string recordFile;
    std::string replayFile;
    std::string settingsFile;
    std::string contentDir;  // empty: installed beside the binary, else the build tree
    bool profile = false;    // headless: print where the frames' time went, at exit
    // A still from the window: a fixed 1/60 s step and full 3D resolution so the same arguments
    // give the same pixels, the --input script played, the last frame saved here, then quit.
    std::string shotFile;
    int windowWidth = 1280, windowHeight = 720;
    // Saved keys set before the first scene, as the menu would store them (--pref, --quality,
    // --weather); they are saved, so shots use a scratch --data-dir.
    std::vector<std::pair<std::string, int>> prefs;
};

// "KEY=VALUE" with an integer value; false and `error` filled otherwise.
bool parsePref(const std::string& text, std::pair<std::string, int>& out, std::string& error);
// The saved keys behind --quality (low, medium, high, auto) and --weather (clear, rain, snow).
std::optional<std::pair<std::string, int>> qualityPref(const std::string& name);
std::optional<std::pair<std::string, int>> weatherPref(const std::string& name);
// "WxH", 160x90 to 7680x4320.
bool parseWindowSize(const std::string& text, int& width, int& height);

// The per-user data folder (created), or the given one; empty when the given one cannot be made.
std::string resolveDataDir(const std::string& requested);

// Every scene the game has; headless runs print their events.
void registerGameScenes(engine::Engine& eng, const Options& o, bool printEvents);
// The first scene of a run: the level asked for, else the scene named, else the main menu.
std::string startScene(const Options& o);

// Reads an input script; false after saying what is wrong (file:line: field).
bool loadInputScript(const std::string& file, std::vector<engine::InputEvent>& out);
// Lets the script's taps find their element by name in the engine's active scene.
void locateByName(engine::Engine& eng, engine::ScriptedInput& input);
// The --pref, --quality and --weather keys, into the store before the first scene loads.
void applyPrefs(engine::Engine& eng, const Options& o);

int runHeadless(const Options& o);
// Opens the window (on the desktop through the window module, loaded only then) and plays.
int runWindow(const Options& o);
// The window's run itself, inside the module.
int playInWindow(const Options& o);

}  // namespace app

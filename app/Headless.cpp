/*
 * Plays the game without a window and prints what happened. runHeadless builds the engine, then
 * the saved keys, services, input and scenes, and only then loads the first scene. A run with a
 * level goes to playLevel, which stops shortly after the outcome; any other run steps its scene
 * until the frame budget ends, the engine quits or an unknown scene is requested. A set-up step
 * that fails returns 2 before a frame has run. The script loader, tap locator and applyPrefs also
 * serve the windowed run.
 */
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Options.h"
#include "content/ContentDir.h"
#include "demos/BuiltinScenes.h"
#include "content/scenes/LevelScenes.h"
#include "content/scenes/MainMenuScene.h"
#include "game/shared/SavedKeys.h"
#include "game/frontend/LevelSelection.h"
#include "game/play/LevelManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PrefsStore.h"
#include "game/services/ServiceSetup.h"
#include "game/Registry.h"
#include "engine/core/Log.h"
#include "engine/ui/UI.h"

namespace app {

bool loadInputScript(const std::string& file, std::vector<engine::InputEvent>& out) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = engine::parseInputScript(ss.str(), file);
    if (!parsed.error.empty()) {
        engine::log::tell("{}", parsed.error);
        return false;
    }
    // Replaced only once the whole script has parsed; on an error the caller's list keeps what it
    // held.
    out = std::move(parsed.events);
    return true;
}

// The stored function keeps a reference to the engine, so the engine must outlive the input; both
// runs hand the input to that same engine.
void locateByName(engine::Engine& eng, engine::ScriptedInput& input) {
    input.locate = [&eng](const std::string& name) -> std::optional<glm::vec2> {
        if (!eng.hasActiveScene()) return std::nullopt;
        for (const auto& g : eng.scene().objects()) {
            // Names need not be unique: dead objects and those without a RectTransform are passed
            // over, and the first one left gives the point.
            if (g->name != name || !g->isLive()) continue;
            auto* rect = g->getComponent<engine::RectTransform>();
            if (!rect) continue;
            eng.ui().collect(eng.scene());  // the layout as it will be drawn this frame
            return eng.ui().toWindow(rect->rect().center());
        }
        return std::nullopt;
    };
}

void applyPrefs(engine::Engine& eng, const Options& o) {
    for (const auto& [key, value] : o.prefs) eng.prefs().setInt(key, value);
}

namespace {
// With --profile: at exit, where the frames' time went and how fast game time ran.
class ProfileReport {
public:
    // CPU time counts from here, so the set-up that follows construction is included, not just the
    // frames.
    ProfileReport(engine::Engine& eng, bool on) : eng_(eng), on_(on), cpu0_(std::clock()) {
        eng.profile().enabled = on;
    }
    // Printing from the destructor covers every return of runHeadless, early failures too. The
    // report must be declared after the engine, so that it is destroyed first and can still read
    // the profile and clock. As an example, 120 game seconds in 0.5 CPU seconds print as 240.
    ~ProfileReport() {
        if (!on_) return;
        double cpu = double(std::clock() - cpu0_) / CLOCKS_PER_SEC;
        std::printf("%s", eng_.profile().table().c_str());
        std::printf("game seconds %.2f, CPU seconds %.3f: %.0f game seconds per CPU second\n", eng_.time().time, cpu,
                    cpu > 0 ? eng_.time().time / cpu : 0.0);
    }
    ProfileReport(const ProfileReport&) = delete;
    ProfileReport& operator=(const ProfileReport&) = delete;

private:
    engine::Engine& eng_;
    bool on_;
    std::clock_t cpu0_;
};
}  // namespace

// Plays one level until its outcome is on screen (or the frame budget runs out) and prints it.
int playLevel(engine::Engine& eng, const Options& o) {
    // The default budget is 28,800 frames, eight minutes at 60 frames a second.
    long long frames = o.frames > 0 ? o.frames : 60LL * 60 * 8;
    long long ran = 0, settle = -1;
    while (ran < frames && !eng.quitRequested()) {
        eng.frame();
        ++ran;
        bool over = game::LevelManager::winBool || game::LevelManager::isFail;
        // Set once, when the outcome is first seen, or the deadline would move on with every
        // frame. An outcome at frame 1000 stops the loop at 1120, unless the budget runs out
        // sooner.
        if (over && settle < 0) settle = ran + 120;  // let the panel's first seconds play out
        if (settle >= 0 && ran >= settle) break;
        if (!eng.sceneRequests().empty()) break;  // the player left the level
    }
    // A win is tested first, so it is what gets printed if both flags are set.
    const char* outcome = game::LevelManager::winBool ? "won" : game::LevelManager::isFail ? "failed" : "unfinished";
    // Coins the store could not write are in memory only: never print them as if saved.
    eng.prefs().commit();
    std::string unsaved = eng.prefs().pending() ? " (not saved: " + eng.prefs().problem() + ")" : "";
    std::printf("[%7.2f] level %d %s; coins %d%s\n", eng.time().time, o.level, outcome, eng.prefs().getInt("Coins"),
                unsaved.c_str());
    // A failed or unfinished level returns 0 as well; only the printed line tells them apart.
    return 0;
}

int runHeadless(const Options& o) {
    game::resetStatics();
    engine::Engine eng({.headless = true, .seen = false});
    ProfileReport report(eng, o.profile);
    std::string dataDir = resolveDataDir(o.dataDir);
    // Empty only when a folder named in the options could not be created.
    if (dataDir.empty()) return 2;
    eng.setPrefs(engine::PrefsStore::open(std::filesystem::path(dataDir) / "prefs.db", nullptr, game::keys::isKnown));
    // Headless runs see scripted adverts: nothing to click away, and the same run every time.
    auto services = game::installServices(
        eng, {.settingsFile = o.settingsFile.empty() ? content::contentDir() + "/settings.toml" : o.settingsFile,
              .dataDir = dataDir,
              .adverts = game::AdvertKind::Scripted,
              .localeDirs = {content::contentDir() + "/locale"}});

    std::vector<engine::InputEvent> script;
    // A replay file takes precedence when an input script is given too.
    const std::string& scriptFile = !o.replayFile.empty() ? o.replayFile : o.inputScript;
    if (!scriptFile.empty() && !loadInputScript(scriptFile, script)) return 2;
    auto scripted = std::make_unique<engine::ScriptedInput>(std::move(script));
    locateByName(eng, *scripted);
    std::unique_ptr<engine::InputBackend> input = std::move(scripted);
    std::ofstream record;
    if (!o.recordFile.empty()) {
        record.open(o.recordFile);
        if (!record) {
            engine::log::tell("cannot write {}", o.recordFile);
            return 2;
        }
        // The recorder takes ownership of the scripted input and stands in front of it, so a
        // replayed run can be recorded as well.
        input = std::make_unique<engine::RecordingInput>(std::move(input), record);
    }
    eng.setInputBackend(std::move(input));

    registerGameScenes(eng, o, true);
    applyPrefs(eng, o);
    if (o.level > 0) {
        game::LevelSelection::level = o.level;
        eng.loadSceneNow(startScene(o));
        return playLevel(eng, o);
    }
    std::string first = startScene(o);
    if (!eng.hasScene(first)) {
        std::string names = " MainMenu";
        for (auto& n : content::builtinSceneNames(eng)) names += " " + n;
        engine::log::tell("--scene: no scene '{}' (have:{})", first, names);
        return 2;
    }
    eng.loadSceneNow(first);
    // The default is 4,800 frames, 80 seconds at 60 frames a second.
    long long frames = o.frames > 0 ? o.frames : 80 * 60;
    long long ran = 0;
    while (ran < frames && !eng.quitRequested()) {
        eng.frame();
        ++ran;
        // A scene this build does not have (a level scene, say): report the request and stop.
        if (!eng.sceneRequests().empty() && !eng.hasScene(eng.sceneRequests().back())) break;
    }
    std::printf("[%7.2f] run ended after %lld frames\n", eng.time().time, ran);
    // The saved keys are listed only when a scene request is still waiting at the end.
    if (!eng.sceneRequests().empty()) {
        for (const auto& name : eng.sceneRequests()) std::printf("scene requested: %s\n", name.c_str());
        std::printf("saved keys:\n");
        for (const auto& [key, value] : eng.prefs().values()) std::printf("  %s = %d\n", key.c_str(), value);
    }
    return 0;
}

}  // namespace app

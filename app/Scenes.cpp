// The scenes a run can play, the same for the window and for headless runs.
#include "app/Options.h"
#include "demos/BuiltinScenes.h"
#include "content/scenes/LevelScenes.h"
#include "content/scenes/MainMenuScene.h"
#include "game/shared/LevelScenes.h"

namespace app {

void registerGameScenes(engine::Engine& eng, const Options& o, bool printEvents) {
    content::registerBuiltinScenes(eng, printEvents);
    content::registerMainMenuScene(eng, printEvents);
    content::registerLevelScenes(eng, {.printEvents = printEvents, .autopilot = o.autopilot});
}

// Headless runs start where players do; the demos are only ever asked for by name.
std::string startScene(const Options& o) {
    if (o.level > 0) return game::levels::sceneFor(o.level);
    if (!o.scene.empty()) return o.scene;
    return content::kMainMenuScene;
}

}  // namespace app

// How long "Watch replay" takes from the complete panel to the replay's first frame: the press,
// the level scene built again on a scratch copy of the saved keys, its first frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/scenes/LevelScenes.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UI.h"
#include "game/frontend/LevelSelection.h"
#include "game/play/LevelManager.h"
#include "game/play/Replay.h"
#include "game/shared/LevelScenes.h"
#include "game/Registry.h"

namespace {

void BM_ReplayStart(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double startMs = 0;
    bool started = true;
    for (auto _ : state) {
        state.PauseTiming();
        game::resetStatics();
        engine::Engine e({.headless = true});
        auto owned = std::make_unique<engine::ScriptedInput>();
        engine::ScriptedInput& script = *owned;
        e.setInputBackend(std::move(owned));
        content::registerLevelScenes(e, {.printEvents = false, .autopilot = true});
        game::LevelSelection::level = level;
        e.loadSceneNow(game::levels::sceneFor(level));
        for (int f = 0; f < 400 * 60 && !game::LevelManager::winBool; ++f) e.frame();
        for (int f = 0; f < 300; ++f) e.frame();  // the panel is up
        engine::GameObject* btn = e.scene().findByName("CompleteWatchBtn");
        glm::vec2 at = e.ui().toWindow(btn->getComponent<engine::RectTransform>()->rect().center());
        script.add(e.time().frameCount + 1, "click", {std::to_string(at.x), std::to_string(at.y)});
        e.frame();  // the finger goes down
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        e.frame();  // it comes up: the press, and the level built again at the frame's end
        e.frame();  // the replay's first frame
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        started = started && game::LevelReplay::replaying();
        startMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.ResumeTiming();
    }
    game::resetStatics();
    if (!started) state.SkipWithError("the replay did not start");
    state.counters["start_ms"] = startMs / double(state.iterations());
}
BENCHMARK(BM_ReplayStart)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

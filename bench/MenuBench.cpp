// The menu's settings panel frame by frame, headless, with the keyboard focus hidden and shown:
// a shown focus walks the panel's buttons and hit-tests each one every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/scenes/MainMenuScene.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UI.h"
#include "game/Registry.h"

namespace {

void BM_SettingsPanelFrame(benchmark::State& state) {
    const bool focusShown = state.range(0) != 0;
    game::resetStatics();
    engine::Engine e({.headless = true});
    auto in = std::make_unique<engine::ScriptedInput>();
    engine::ScriptedInput* script = in.get();
    e.setInputBackend(std::move(in));
    content::registerMainMenuScene(e, false);
    e.loadSceneNow(content::kMainMenuScene);
    e.runFrames(7 * 60);  // past the loading phase
    e.ui().clickByName(e.scene(), "SettingsButton");
    if (focusShown) {
        script->add(e.time().frameCount + 1, "down", {"Down"});
        script->add(e.time().frameCount + 2, "up", {"Down"});
    }
    e.runFrames(3);
    if (focusShown != (e.ui().focused() != nullptr)) state.SkipWithError("the focus is not as asked");
    for (auto _ : state) e.frame();
    state.counters["buttons"] = double(e.ui().focusable().size());
    e.setInputBackend(nullptr);
    game::resetStatics();
}
BENCHMARK(BM_SettingsPanelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

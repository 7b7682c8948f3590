// A whole shipped level played headless by the autopilot: game seconds per CPU second and
// where the frames' time goes, phase by phase.
#include <benchmark/benchmark.h>

#include <ctime>

#include "content/levels/LevelFile.h"
#include "content/scenes/LevelScenes.h"
#include "engine/core/Engine.h"
#include "game/frontend/LevelSelection.h"
#include "game/play/LevelManager.h"
#include "game/Registry.h"

namespace {

void BM_WholeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto file = content::loadLevelFile(content::levelFilePath(level));
    // The cap is the level's own time plus 20 s, in frames at 60 per second: 400 s gives (400 +
    // 20) * 60 = 25200. It ends a run that neither wins nor fails.
    const long long limit = static_cast<long long>(((file ? file.level->levelTime : 400.0) + 20.0) * 60);
    double game = 0, cpu = 0, build = 0;
    std::array<double, engine::FrameProfile::kPhases> phases{};
    bool won = true;
    for (auto _ : state) {
        // clock() counts the processor time of the whole process, not time on the wall.
        std::clock_t c0 = std::clock();
        // The level manager's flags are static and outlive the engine, so a win left from the last
        // round would end the play loop before its first frame.
        game::resetStatics();
        engine::Engine e({.headless = true, .seen = false});
        e.profile().enabled = true;
        content::registerLevelScenes(e, {.printEvents = false, .autopilot = true});
        game::LevelSelection::level = level;
        e.loadSceneNow(game::levels::sceneFor(level));
        // The first frame is charged to the build, not to play.
        e.frame();
        std::clock_t c1 = std::clock();
        for (long long f = 0; f < limit && !game::LevelManager::isComplete && !game::LevelManager::isFail; ++f)
            e.frame();
        std::clock_t c2 = std::clock();
        won = won && game::LevelManager::isComplete;
        game += e.time().time;
        build += double(c1 - c0) / CLOCKS_PER_SEC;
        // This spans c0 to c2, so the speed reported includes the build.
        cpu += double(c2 - c0) / CLOCKS_PER_SEC;
        for (std::size_t i = 0; i < phases.size(); ++i) phases[i] += e.profile().total()[i];
    }
    game::resetStatics();
    if (!won) state.SkipWithError("the autopilot did not win the level");
    double n = double(state.iterations());
    state.counters["game_s_per_cpu_s"] = cpu > 0 ? game / cpu : 0.0;
    state.counters["game_s"] = game / n;
    state.counters["build_ms"] = 1e3 * build / n;
    double sum = 0;
    for (double p : phases) sum += p;
    // The names must stand in the order of the profile's phases; the assert below checks only how
    // many there are.
    static constexpr const char* kShort[] = {"input", "physics", "updates", "scheduled", "render", "commit"};
    static_assert(std::size(kShort) == engine::FrameProfile::kPhases);
    for (std::size_t i = 0; i < phases.size(); ++i)
        state.counters[std::string("%") + kShort[i]] = sum > 0 ? 100 * phases[i] / sum : 0;
}
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

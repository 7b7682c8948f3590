// What the best run's ghost costs a frame: one recorded pose when due, one looked up to drive it.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "game/play/Ghost.h"

namespace {

// A whole 300 s run, one fixed step at a time, as the level records it.
void BM_GhostRecordFrame(benchmark::State& state) {
    engine::Engine e;
    e.registerScene("b", [](engine::Scene& s) {
        s.create("Bus");
        s.create("Ghost").addComponent<game::LevelGhost>();
    });
    e.loadSceneNow("b");
    auto& bus = *e.scene().findByName("Bus");
    auto& ghost = *e.scene().findByName("Ghost")->getComponent<game::LevelGhost>();
    std::int64_t frames = 0;
    for (auto _ : state) {
        ghost.recorded.poses.clear();
        for (int f = 0; f < 300 * 60; ++f) {
            bus.transform.localPosition = glm::vec3(0, 0, 0.2f * static_cast<float>(f));
            ghost.sample(static_cast<float>(f) / 60.0f, bus);
        }
        benchmark::DoNotOptimize(ghost.recorded.poses.data());
        frames += 300 * 60;
    }
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_GhostRecordFrame)->Unit(benchmark::kMicrosecond);

void BM_GhostPoseLookup(benchmark::State& state) {
    game::GhostPath p;
    for (int i = 0; i < 3000; ++i) p.poses.push_back({{0, 0, 2.0f * static_cast<float>(i)}, 0.001f * i});
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.at(t));
        t = t > 299.0f ? 0.0f : t + 1.0f / 60.0f;
    }
}
BENCHMARK(BM_GhostPoseLookup);

void BM_GhostEncode(benchmark::State& state) {
    game::GhostPath p;
    for (int i = 0; i < 3000; ++i) p.poses.push_back({{0, 0, 2.0f * static_cast<float>(i)}, 0.0f});
    for (auto _ : state) benchmark::DoNotOptimize(game::encodeGhost(p, "0.1.0"));
}
BENCHMARK(BM_GhostEncode)->Unit(benchmark::kMicrosecond);

}  // namespace

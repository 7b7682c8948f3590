// Per-frame cost of the runtime itself: component updates, waiting routines, pending calls,
// and heap allocations per frame once running.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
std::atomic<long long> g_allocs{0};
}

// Counts every allocation; the matching deletes go through the same malloc heap.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

bool g_flag = false;

// Polls a flag and walks toward a waypoint, like a patrolling car.
class Walker : public engine::Component {
public:
    glm::vec3 target{100, 0, 100};
    void update() override {
        if (g_flag) return;
        auto& t = gameObject().transform;
        t.localPosition = engine::moveTowards(t.localPosition, target, 3.0f * time().dt());
    }
};

// Overrides update() and does nothing: the bare cost of the walk and the call.
class Idle : public engine::Component {
public:
    void update() override {}
};

class Sleeper : public engine::Component {
public:
    engine::Routine sleep() {
        for (;;) co_await engine::waitSeconds(1e6);
    }
    void noop() {}
};

void frameLoop(benchmark::State& state, engine::Engine& e) {
    e.runFrames(3);
    long long before = g_allocs.load();
    long long frames = 0;
    for (auto _ : state) {
        e.frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(g_allocs.load() - before) / double(frames ? frames : 1);
}

// Seconds per component per frame (printed with an SI prefix: 1.9n is 1.9 ns).
void perComponent(benchmark::State& state, int n) {
    state.counters["per_component"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One object per component, n of them, frames timed once running.
template <class C>
void manyComponents(benchmark::State& state) {
    engine::Engine e;
    int n = static_cast<int>(state.range(0));
    e.registerScene("b", [n](engine::Scene& s) {
        for (int i = 0; i < n; ++i) s.create("c").addComponent<C>();
    });
    e.loadSceneNow("b");
    frameLoop(state, e);
    state.counters["components"] = n;
    perComponent(state, n);
}

void BM_ComponentUpdates(benchmark::State& state) { manyComponents<Walker>(state); }
BENCHMARK(BM_ComponentUpdates)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EmptyUpdates(benchmark::State& state) { manyComponents<Idle>(state); }
BENCHMARK(BM_EmptyUpdates)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
    engine::Engine e;
    e.registerScene("b", [](engine::Scene& s) { s.create("s").addComponent<Sleeper>(); });
    e.loadSceneNow("b");
    e.frame();
    auto* sl = e.scene().findByName("s")->getComponent<Sleeper>();
    for (int i = 0; i < state.range(0); ++i) sl->startRoutine(sl->sleep());
    frameLoop(state, e);
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PendingDelayedCalls(benchmark::State& state) {
    engine::Engine e;
    e.registerScene("b", [](engine::Scene& s) { s.create("s").addComponent<Sleeper>(); });
    e.loadSceneNow("b");
    e.frame();
    auto* sl = e.scene().findByName("s")->getComponent<Sleeper>();
    for (int i = 0; i < state.range(0); ++i) sl->invoke(&Sleeper::noop, 1e6);
    frameLoop(state, e);
}
BENCHMARK(BM_PendingDelayedCalls)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine e;
    e.registerScene("b", [](engine::Scene&) {});
    e.loadSceneNow("b");
    frameLoop(state, e);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The floor to compare against: the same work as a plain loop over an array.
void BM_PlainLoopBaseline(benchmark::State& state) {
    struct P {
        glm::vec3 pos{0.0f};
    };
    std::vector<P> ps(static_cast<std::size_t>(state.range(0)));
    glm::vec3 target{100, 0, 100};
    for (auto _ : state) {
        for (auto& p : ps)
            if (!g_flag) p.pos = engine::moveTowards(p.pos, target, 3.0f / 60.0f);
        benchmark::DoNotOptimize(ps.data());
    }
    perComponent(state, static_cast<int>(ps.size()));
}
BENCHMARK(BM_PlainLoopBaseline)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

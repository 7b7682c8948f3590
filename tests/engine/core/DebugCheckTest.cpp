// The runtime's own invariant checks: each one stops the run, naming what broke, when its state
// is broken on purpose; and the suite is always built with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/EngineFixture.h"
#include "engine/core/DebugCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

// What no public call can do: the states the checks guard against.
struct InvariantProbe {
    static void reverseDueOrder(Scheduler& s) { std::reverse(s.heap_.begin(), s.heap_.end()); }
    static void pendWithoutValue(PrefsStore& p, const std::string& key) { p.dirty_.insert(key); }
    // Marked destroyed, but its anchor left naming it.
    static void destroyWithoutClearingHandles(Component& c) { c.destroyed_ = true; }
};

}  // namespace engine

namespace {

class Ticks : public engine::Component {
public:
    int n = 0;
    void update() override { ++n; }
};

// Starts a routine from onDestroy, after the runtime has stopped this component's routines.
class LateRoutine : public engine::Component {
public:
    bool armed = false;  // only in the dying child: the parent's teardown destroys it too
    void onDestroy() override {
        if (armed) startRoutine(wait());
    }
    static engine::Routine wait() { co_await engine::waitSeconds(1.0); }
};

class DebugCheckTest : public testing_support::EngineFixture {
protected:
    DebugCheckTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DebugCheckTest, TheSuiteIsBuiltWithTheChecks) { EXPECT_TRUE(engine::debug::kChecks); }

TEST_F(DebugCheckTest, AHookListOutOfCreationOrderStopsTheFrame) {
    Ticks* first = nullptr;
    build([&](engine::Scene& s) {
        first = &s.create("A").addComponent<Ticks>();
        s.create("B").addComponent<Ticks>();
    });
    frames(1);
    EXPECT_EQ(first->n, 1);
    scene().registerComponent(*first);  // listed again, behind a later one
    EXPECT_DEATH(frames(1), "engine invariant broken: a hook list is out of creation order \\(.*Scene.h:");
}

TEST_F(DebugCheckTest, DelayedCallsOutOfDueOrderStopTheFrame) {
    build([](engine::Scene& s) { s.create("A").addComponent<Ticks>(); });
    auto& c = *scene().findByName("A")->getComponent<Ticks>();
    for (double d : {1.0, 2.0, 3.0}) c.invokeFn([] {}, d);
    frames(1);  // the three join the heap
    engine::InvariantProbe::reverseDueOrder(engine.scheduler());
    EXPECT_DEATH(frames(1), "delayed calls are out of due order");
}

TEST_F(DebugCheckTest, AHandleNamingADestroyedComponentStopsTheCall) {
    engine::Component* c = nullptr;  // no hooks: off every hook list after its first frames
    build([&](engine::Scene& s) { c = &s.create("A").addComponent<engine::Component>(); });
    frames(2);
    c->invokeFn([] {}, 0.0);
    EXPECT_DEATH(
        {
            engine::InvariantProbe::destroyWithoutClearingHandles(*c);
            frames(2);
        },
        "a handle still names a destroyed component");
}

TEST_F(DebugCheckTest, ARoutineStartedForADestroyedComponentStopsTheRun) {
    LateRoutine* late = nullptr;
    build([&](engine::Scene& s) { late = &s.create("A").addComponent<LateRoutine>(); });
    frames(1);
    EXPECT_DEATH(
        {
            late->armed = true;
            scene().destroy(late->gameObject());
            frames(1);
        },
        "a routine started for a destroyed component");
}

TEST_F(DebugCheckTest, APendingKeyWithoutAValueStopsTheCommit) {
    prefs().setInt("Coins", 5);
    EXPECT_DEATH(  // broken in the child only: the parent's engine commits as it goes
        {
            engine::InvariantProbe::pendWithoutValue(prefs(), "Lost");
            prefs().commit();
        },
        "a pending key has no value to save");
}

}  // namespace

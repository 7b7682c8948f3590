// The runtime's contract: lifecycle order, liveness, scenes, time scale, delayed calls, routines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;
using engine::Scene;

// Records every hook it receives as "name:hook".
std::vector<std::string>* g_log = nullptr;

// A subclass that overrides a hook has to call the Spy version as well, as Shower does, or that
// hook goes missing from the log.
class Spy : public engine::Component {
public:
    explicit Spy(std::string n) : name(std::move(n)) {}
    std::string name;
    void awake() override { rec("awake"); }
    void start() override { rec("start"); }
    void update() override { rec("update"); }
    void fixedUpdate() override { rec("fixed"); }
    void lateUpdate() override { rec("late"); }
    void onDestroy() override { rec("destroy"); }
    void rec(const char* hook) {
        // Without a log set, hooks are dropped silently, so a Spy may outlive the test that was
        // recording it.
        if (g_log) g_log->push_back(name + ":" + hook);
    }
};

class RuntimeTest : public testing_support::EngineFixture {
protected:
    RuntimeTest() { g_log = &log; }
    // The log member dies before the engine, which belongs to the base fixture. Clearing the
    // pointer here keeps destroy hooks run during engine teardown from writing into a dead vector.
    ~RuntimeTest() override { g_log = nullptr; }
    std::vector<std::string> log;
    // Keeps, in log order, the entries that end with the given text, so ":update" picks "a:update"
    // and "b:update". The size test comes first because the unsigned subtraction would wrap on an
    // entry shorter than the hook.
    std::vector<std::string> only(const std::string& hook) const {
        std::vector<std::string> r;
        for (auto& l : log)
            if (l.size() > hook.size() && l.compare(l.size() - hook.size(), hook.size(), hook) == 0) r.push_back(l);
        return r;
    }
};

TEST_F(RuntimeTest, FirstFrameRunsHooksInFrameOrderAndCreationOrder) {
    build([](Scene& s) {
        s.create("a").addComponent<Spy>("a");
        s.create("b").addComponent<Spy>("b");
    });
    // Awake happens when the built scene goes live, before any frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "b:awake"}));
    log.clear();
    frames(1);  // the first frame of a fresh scene takes no game time, so no fixed step
    // Entries are grouped by hook, not by object: b has started before a gets its first update.
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
    log.clear();
    frames(1);
    // This frame does advance the clock by 1/60 s, so one fixed step runs ahead of update, and
    // start does not come again.
    EXPECT_EQ(log, (std::vector<std::string>{"a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(RuntimeTest, DisabledComponentStartsOnlyOnceEnabled) {
    Spy* spy = nullptr;
    build([&](Scene& s) {
        spy = &s.create("a").addComponent<Spy>("a");
        // Disabled while the scene is still being built, so the component has never been enabled
        // when the first frame comes.
        spy->enabled = false;
    });
    frames(2);
    EXPECT_TRUE(only(":start").empty());
    EXPECT_TRUE(only(":update").empty());
    spy->enabled = true;
    // One frame is enough for both: the late start and the first update fall in the same frame.
    frames(1);
    EXPECT_EQ(only(":start"), (std::vector<std::string>{"a:start"}));
    EXPECT_EQ(only(":update"), (std::vector<std::string>{"a:update"}));
}

TEST_F(RuntimeTest, HiddenObjectWakesOnlyWhenShownAndLiveNeedsEveryParent) {
    GameObject *parent = nullptr, *child = nullptr;
    build([&](Scene& s) {
        parent = &s.create("parent");
        child = &s.create("child", parent);
        child->addComponent<Spy>("child");
        // Hidden inside the builder, before the scene goes live; otherwise the child would already
        // have had its awake.
        parent->setActive(false);
    });
    frames(2);
    EXPECT_TRUE(log.empty());
    // The child's own flag is untouched by hiding the parent; only isLive() takes the ancestors
    // into account.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->isLive());

    parent->setActive(true);  // wakes at once, starts at the next start phase
    EXPECT_EQ(log, (std::vector<std::string>{"child:awake"}));
    frames(1);
    EXPECT_EQ(only("start"), (std::vector<std::string>{"child:start"}));

    child->setActive(false);
    // Emptied while the child is hidden, so a second awake or start after it is shown again would
    // be seen below.
    log.clear();
    frames(1);
    EXPECT_TRUE(log.empty());
    child->setActive(true);
    frames(1);
    EXPECT_EQ(only("awake").size(), 0u) << "awake runs once";
    EXPECT_EQ(only("start").size(), 0u) << "start runs once";
}

// Shows the objects it is given from inside its own update, once.
class Shower : public Spy {
public:
    using Spy::Spy;
    // Emptied once the objects are shown, so later updates show nothing.
    std::vector<GameObject*> toShow;
    void update() override {
        Spy::update();
        for (GameObject* g : toShow) g->show();
        toShow.clear();
    }
};

// Hidden objects' components leave the walks and come back in creation order: shown during a
// walk, one created after the component showing it runs in that walk, one created before it does
// not (it was passed over, as it always was), and nothing runs twice.
TEST_F(RuntimeTest, ComponentsShownMidWalkKeepCreationOrder) {
    GameObject *early = nullptr, *late = nullptr;
    Shower* shower = nullptr;
    build([&](Scene& s) {
        early = &s.create("early");
        early->addComponent<Spy>("early");
        shower = &s.create("shower").addComponent<Shower>("shower");
        late = &s.create("late");
        late->addComponent<Spy>("late");
    });
    frames(1);
    early->hide();
    late->hide();
    frames(3);
    log.clear();
    // Late is listed before early on purpose: the result must follow creation order, not the order
    // of the show() calls.
    shower->toShow = {late, early};
    frames(1);
    // Both appear after the fixed step is over, so neither logs one. Early also misses the update
    // walk, which has passed its place, but is in time for the late walk, where it comes first
    // again.
    EXPECT_EQ(log, (std::vector<std::string>{"shower:fixed", "shower:update", "late:update", "early:late",
                                             "shower:late", "late:late"}));
    log.clear();
    frames(1);
    EXPECT_EQ(only(":update"), (std::vector<std::string>{"early:update", "shower:update", "late:update"}));
    early->hide();
    frames(2);
    // Shown between frames this time, so early is back at the front from the very first walk of
    // the next frame, the fixed step.
    early->show();
    log.clear();
    frames(1);
    EXPECT_EQ(only(":fixed"), (std::vector<std::string>{"early:fixed", "shower:fixed", "late:fixed"}));
}

TEST_F(RuntimeTest, FindWithTagReturnsFirstLiveInCreationOrder) {
    GameObject *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &s.create("a");
        a->tag = "Player";
        b = &s.create("b");
        b->tag = "Player";
    });
    EXPECT_EQ(scene().findWithTag("Player"), a);
    // No frame is run between hiding and searching: the lookup must see the change at once.
    a->setActive(false);
    EXPECT_EQ(scene().findWithTag("Player"), b);
    b->setActive(false);
    EXPECT_EQ(scene().findWithTag("Player"), nullptr);
}

TEST_F(RuntimeTest, SceneLoadTakesEffectAtEndOfFrameAndPersistentObjectsSurvive) {
    engine.registerScene("Other", [](Scene& s) { s.create("other").addComponent<Spy>("other"); });
    GameObject* keeper = nullptr;
    build([&](Scene& s) {
        s.create("plain").addComponent<Spy>("plain");
        keeper = &s.create("keeper");
        keeper->persistent = true;
        keeper->addComponent<Spy>("keeper");
    });
    frames(1);
    log.clear();
    struct Loader : engine::Component {
        void update() override { engine().loadScene("Other"); }
    };
    // Added to the scene already running, so the log of the old scene's last frame can be checked
    // from its start.
    scene().create("loader").addComponent<Loader>();
    frames(1);  // the loader asks during update; the old scene still runs its late step
    EXPECT_EQ(scene().name(), "Other");
    EXPECT_NE(std::find(log.begin(), log.end(), "plain:late"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "plain:destroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "keeper:destroy"), log.end());
    // The same address means the object itself was carried over, not rebuilt under the same name.
    EXPECT_EQ(scene().findByName("keeper"), keeper);
    log.clear();
    frames(1);
    EXPECT_NE(std::find(log.begin(), log.end(), "keeper:update"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "keeper:start"), log.end()) << "a survivor does not start again";
}

TEST_F(RuntimeTest, ReloadBuildsTheSceneAfresh) {
    int builds = 0;
    build([&](Scene& s) {
        ++builds;
        s.create("x").addComponent<Spy>("x");
    });
    // Changes the live object only. The reload runs the builder again, so the new x is live and
    // builds goes from 1 to 2.
    scene().findByName("x")->setActive(false);
    engine.reloadScene();
    frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(scene().findByName("x")->isLive());
}

// ---- delayed calls ----

class Caller : public engine::Component {
public:
    // One entry for each call that ran, so the size is the number of calls.
    std::vector<double> at;
    void ping() { at.push_back(time().time); }
};

// The frame count is the delay times 60, but at least 1: 0.2 s gives 12 and 2.5 s gives 150, while
// a zero delay still needs one frame.
struct DelayCase {
    const char* name;
    double delay;
    int framesToFire;  // counted from the frame that scheduled it
};

class DelayedCallTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedCallTest, FiresOnTheFrameItsGameTimeIsDue) {
    Caller* c = nullptr;
    build([&](Scene& s) { c = &s.create("c").addComponent<Caller>(); });
    frames(1);
    c->invoke(&Caller::ping, GetParam().delay);
    // Stops one frame short, so the two checks together pin the exact frame. In the cases that
    // need one frame this runs none, and the check then shows that invoke() does not call at once.
    frames(GetParam().framesToFire - 1);
    EXPECT_TRUE(c->at.empty());
    frames(1);
    EXPECT_EQ(c->at.size(), 1u);
}

// Scheduled from inside a frame's update: never in that frame, even with a zero delay.
class UpdateCaller : public Caller {
public:
    // Negative means nothing to schedule; zero cannot serve for that, because it is one of the
    // delays under test.
    double delay = -1.0;
    void update() override {
        if (delay < 0) return;
        invoke(&Caller::ping, delay);
        delay = -1.0;
    }
};

TEST_P(DelayedCallTest, CountsFromTheFrameThatScheduledIt) {
    UpdateCaller* c = nullptr;
    build([&](Scene& s) { c = &s.create("c").addComponent<UpdateCaller>(); });
    frames(1);
    c->delay = GetParam().delay;
    // The update in this frame makes the request. The frame itself does not count towards the
    // delay, so the numbers match those of a call made between frames.
    frames(1);
    EXPECT_TRUE(c->at.empty());
    frames(GetParam().framesToFire - 1);
    EXPECT_TRUE(c->at.empty());
    frames(1);
    EXPECT_EQ(c->at.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallTest,
                         ::testing::Values(DelayCase{"zero_runs_next_frame", 0.0, 1},
                                           DelayCase{"one_frame", 1.0 / 60, 1}, DelayCase{"fifth_of_second", 0.2, 12},
                                           DelayCase{"two_and_a_half", 2.5, 150}, DelayCase{"four", 4.0, 240}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(RuntimeTest, EveryRequestIsItsOwnCallAndRunsOnAHiddenObject) {
    Caller* c = nullptr;
    build([&](Scene& s) { c = &s.create("c").addComponent<Caller>(); });
    frames(1);
    c->invoke(&Caller::ping, 0.5);
    c->invoke(&Caller::ping, 0.5);
    // Hiding comes after the requests. Unlike a routine, a pending delayed call is not cancelled
    // by it.
    c->gameObject().setActive(false);
    seconds(0.6);
    EXPECT_EQ(c->at.size(), 2u);
}

TEST_F(RuntimeTest, CallIsDroppedWhenItsComponentIsDestroyed) {
    Caller* c = nullptr;
    int survivors = 0;
    build([&](Scene& s) { c = &s.create("c").addComponent<Caller>(); });
    frames(1);
    // Counts in a local variable, so the result can still be read after the component is gone.
    c->invokeFn([&] { ++survivors; }, 0.5);
    scene().destroy(c->gameObject());
    seconds(1.0);
    EXPECT_EQ(survivors, 0);
}

TEST_F(RuntimeTest, TimeScaleZeroHoldsGameTimeCallsAndRoutines) {
    struct Waiter : engine::Component {
        int steps = 0;
        engine::Routine run() {
            co_await engine::waitSeconds(1.0);
            ++steps;
        }
    };
    Caller* c = nullptr;
    Waiter* w = nullptr;
    build([&](Scene& s) {
        c = &s.create("c").addComponent<Caller>();
        w = &s.create("w").addComponent<Waiter>();
    });
    frames(1);
    c->invoke(&Caller::ping, 1.0);
    w->startRoutine(w->run());
    seconds(0.5);
    engine.time().timeScale = 0.0;
    // Ten seconds' worth of frames at scale zero: the clock stays at 0.5, and neither the call nor
    // the routine gets any closer to its time.
    frames(600);
    EXPECT_TRUE(c->at.empty());
    EXPECT_EQ(w->steps, 0);
    EXPECT_NEAR(engine.time().time, 0.5, 1e-9);
    engine.time().timeScale = 1.0;
    // Brings the clock to 1.05, just past the 1.0 at which both are due, so the half second from
    // before the hold must have been kept.
    seconds(0.55);
    EXPECT_EQ(c->at.size(), 1u);
    EXPECT_EQ(w->steps, 1);
}

// ---- routines ----

class Stepper : public engine::Component {
public:
    std::vector<std::string> trace;
    // Goes through the three kinds of wait in turn; each entry is written when the wait before it
    // ends, so the last entry tells which wait is still open.
    engine::Routine waits() {
        trace.push_back("begin");
        co_await engine::nextFrame();
        trace.push_back("next");
        co_await engine::waitSeconds(0.5);
        trace.push_back("half");
        co_await engine::endOfFrame();
        trace.push_back("end");
    }
    // Has no exit of its own; it ends only when it is stopped or when its object is hidden or
    // destroyed.
    engine::Routine forever() {
        for (;;) {
            co_await engine::waitSeconds(0.1);
            trace.push_back("tick");
        }
    }
    // Stops every routine of its own component, then carries on to its next wait.
    engine::Routine stopsItself() {
        co_await engine::waitSeconds(0.1);
        // The running step is not cut off here. It goes on to the next co_await and is not resumed
        // from there, so "never" must not appear in a trace.
        stopAllRoutines();
        trace.push_back("after-stop");
        co_await engine::nextFrame();
        trace.push_back("never");
    }
};

class RoutineTest : public testing_support::EngineFixture {
protected:
    Stepper* s = nullptr;
    void SetUp() override {
        build([&](Scene& sc) { s = &sc.create("s").addComponent<Stepper>(); });
        // Uses up the first frame, which takes no game time, so the frame counts in the tests
        // start from a moving clock.
        frames(1);
    }
};

TEST_F(RoutineTest, RunsToFirstWaitThenResumesOnEachClock) {
    s->startRoutine(s->waits());
    // No frame has run yet: startRoutine() itself carries the body to its first wait.
    EXPECT_EQ(s->trace, (std::vector<std::string>{"begin"}));
    frames(1);
    EXPECT_EQ(s->trace.back(), "next");
    // The half second takes 30 frames from the one that logged "next"; 29 are not enough.
    frames(29);
    EXPECT_EQ(s->trace.back(), "next");
    frames(1);  // 0.5 s after the wait began, and the end of that same frame
    EXPECT_EQ(s->trace, (std::vector<std::string>{"begin", "next", "half", "end"}));
    EXPECT_EQ(s->runningRoutineCount(), 0);
}

// Started from an update, a zero wait still lasts until the next frame.
class UpdateStarter : public Stepper {
public:
    bool startNow = false;
    engine::Routine zeroWait() {
        trace.push_back("begin");
        co_await engine::waitSeconds(0.0);
        trace.push_back("resumed");
    }
    void update() override {
        // Clears the flag while reading it, so a single routine is started however many updates
        // follow.
        if (std::exchange(startNow, false)) startRoutine(zeroWait());
    }
};

TEST_F(RoutineTest, AZeroWaitBegunInAnUpdateEndsInTheNextFrame) {
    UpdateStarter* u = nullptr;
    // Replaces the scene made in SetUp, so s must not be used from here on in this test.
    build([&](Scene& sc) { u = &sc.create("u").addComponent<UpdateStarter>(); });
    frames(1);
    u->startNow = true;
    frames(1);
    EXPECT_EQ(u->trace, (std::vector<std::string>{"begin"}));
    frames(1);
    EXPECT_EQ(u->trace, (std::vector<std::string>{"begin", "resumed"}));
}

TEST_F(RoutineTest, StopAllFromInsideFinishesTheStepAndStopsEverything) {
    s->startRoutine(s->forever());
    s->startRoutine(s->stopsItself());
    seconds(0.5);
    // Both waits end in the same frame, and the routine started first ticks first. The stop then
    // reaches that one too, so no second tick follows in the remaining time.
    EXPECT_EQ(s->trace, (std::vector<std::string>{"tick", "after-stop"}));
    EXPECT_EQ(s->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, HidingTheObjectStopsItsRoutinesAndDestructionEndsThem) {
    s->startRoutine(s->forever());
    seconds(0.25);
    auto ticks = s->trace.size();
    // Hidden and shown with no frame between: the hide itself must stop the routine, and showing
    // the object must not bring it back.
    s->gameObject().setActive(false);
    s->gameObject().setActive(true);
    seconds(0.5);
    EXPECT_EQ(s->trace.size(), ticks);
    s->startRoutine(s->forever());
    scene().destroy(s->gameObject());
    frames(1);
    // Asks the engine's own count, because the component that held the routine has been destroyed.
    EXPECT_EQ(engine.routines().active(), 0u);
}

TEST_F(RoutineTest, StopOneRoutineByHandle) {
    auto h = s->startRoutine(s->forever());
    s->startRoutine(s->waits());
    s->stopRoutine(h);
    // Long enough for the other routine, which needs one frame and then half a second. Both write
    // to the same trace, so a single "tick" would show that the handle stopped the wrong one.
    seconds(0.6);
    EXPECT_EQ(std::count(s->trace.begin(), s->trace.end(), "tick"), 0);
    EXPECT_EQ(s->trace.back(), "end");
}

}  // namespace

// Typed events: who hears a raise, in what order, and what stays safe when subscribers leave,
// join or take the signal's scene down while it is being raised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"

namespace {

using engine::Signal;
using engine::Subscription;

// Subscribes small lambdas that append to a string or vector, so one comparison shows who was
// called, in what order and with which values. A subscriber stays in for as long as its handle
// lives, which is why the handles sit in locals, arrays or members that outlast the raises. The
// cases go from plain raises, through moved and reset handles, to subscribers that change the
// list, raise again or destroy the signal in mid-raise. The last one does this with components of
// a running scene, which subscribe in start(), so a frame has to pass before the first raise.
TEST(SignalTest, SubscribersHearEachRaiseInSubscriptionOrderWithItsValues) {
    Signal<int, const std::string&> s;
    std::vector<std::string> heard;
    Subscription a = s.subscribe([&](int n, const std::string& w) { heard.push_back("a" + std::to_string(n) + w); });
    Subscription b = s.subscribe([&](int n, const std::string& w) { heard.push_back("b" + std::to_string(n) + w); });
    Subscription c = s.subscribe([&](int n, const std::string& w) { heard.push_back("c" + std::to_string(n) + w); });
    s.raise(1, "x");
    s.raise(2, "y");
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1x", "c1x", "a2y", "b2y", "c2y"}));
    EXPECT_EQ(s.subscribers(), 3u);
}

TEST(SignalTest, AHandleLeavesWhenResetOrDestroyedAndAMovedOneKeepsItsPlace) {
    Signal<> s;
    std::vector<char> heard;
    Subscription a = s.subscribe([&] { heard.push_back('a'); });
    auto b = std::make_unique<Subscription>(s.subscribe([&] { heard.push_back('b'); }));
    Subscription c = s.subscribe([&] { heard.push_back('c'); });
    Subscription moved = std::move(a);
    EXPECT_FALSE(a.connected());  // NOLINT(bugprone-use-after-move): the moved-from handle is empty
    EXPECT_TRUE(moved.connected());
    b.reset();  // destroyed
    c.reset();
    EXPECT_FALSE(c.connected());
    s.raise();
    EXPECT_EQ(heard, std::vector<char>{'a'}) << "the moved handle keeps a's first place";
    EXPECT_EQ(s.subscribers(), 1u);
    // Leaving twice, or after the signal is gone, is harmless.
    c.reset();
    {
        Signal<> gone;
        // Puts the handle on a signal that dies at the closing brace, so the handle outlives what
        // it was connected to.
        moved = gone.subscribe([] {});
    }
    EXPECT_FALSE(moved.connected());
    moved.reset();
}

// Changes made by a subscriber during a raise: each row says who does what when first called.
TEST(SignalTest, LeavingAndJoiningDuringARaiseTakeEffectAtOnceForLeaversAndNextRaiseForJoiners) {
    // `first` and `second` are the digits heard in the first and the second raise. With actor 0
    // and DropNext, subscriber 1 is gone before its turn, so even the first raise gives "02".
    struct Case {
        const char* what;
        int actor;  // 0 … 2
        enum { DropSelf, DropNext, DropEarlier, Join } act;
        std::string first, second;
    };
    const Case cases[] = {
        {"leaves itself", 1, Case::DropSelf, "012", "02"},
        {"drops the one after it", 0, Case::DropNext, "02", "02"},
        {"drops one already called", 2, Case::DropEarlier, "012", "12"},
        {"a newcomer waits for the next raise", 1, Case::Join, "012", "0123"},
    };
    for (const Case& c : cases) {
        Signal<> s;
        std::string heard;
        // The fourth slot keeps the newcomer's handle beyond the call that made it; a local handle
        // inside the lambda would end the subscription at once.
        Subscription subs[4];
        bool acted = false;
        for (int i = 0; i < 3; ++i)
            subs[i] = s.subscribe([&, i] {
                heard += char('0' + i);
                // The exchange returns the old flag and sets it, so the actor acts in its first
                // call alone. Otherwise Join would subscribe again in the second raise.
                if (i != c.actor || std::exchange(acted, true)) return;
                if (c.act == Case::DropSelf) subs[i].reset();
                if (c.act == Case::DropNext) subs[i + 1].reset();
                if (c.act == Case::DropEarlier) subs[0].reset();
                if (c.act == Case::Join) subs[3] = s.subscribe([&] { heard += '3'; });
            });
        s.raise();
        EXPECT_EQ(heard, c.first) << c.what;
        heard.clear();
        s.raise();
        EXPECT_EQ(heard, c.second) << c.what;
    }
}

TEST(SignalTest, ARaiseFromInsideARaiseRunsWholeAndTheOuterOneCarriesOn) {
    Signal<int> s;
    std::string heard;
    Subscription a = s.subscribe([&](int depth) {
        heard += "a" + std::to_string(depth);
        // The depth test ends the recursion. raise(0) calls a, whose raise(1) reaches both a and b
        // before it returns, and then b gets its 0.
        if (depth == 0) s.raise(1);
    });
    Subscription b = s.subscribe([&](int depth) { heard += "b" + std::to_string(depth); });
    s.raise(0);
    EXPECT_EQ(heard, "a0a1b1b0");
}

TEST(SignalTest, ASubscriberMayDestroyTheSignalItHears) {
    auto s = std::make_unique<Signal<>>();
    int later = 0;
    // Deletes the signal while its own raise is still on the stack, with b yet to be called.
    Subscription a = s->subscribe([&] { s.reset(); });
    Subscription b = s->subscribe([&] { ++later; });
    s->raise();
    EXPECT_EQ(later, 0) << "nobody is called by a signal that is gone";
    EXPECT_FALSE(b.connected());
}

// A scene's components subscribe to a signal that outlives the scene; one of them loads the next
// scene during a raise: the rest of the old scene is never called, nor after it has gone.
class Listener : public engine::Component {
public:
    Signal<>* signal = nullptr;
    std::vector<std::string>* log = nullptr;
    bool switches = false;
    // As a member it ends the subscription together with the component, which the lambda's
    // captured `this` depends on.
    Subscription sub;
    void start() override {
        sub = signal->subscribe([this] {
            // Logged before the load, which takes this component down with its scene.
            log->push_back(gameObject().name);
            if (switches) engine().loadSceneNow("Next");
        });
    }
};

class SignalSceneTest : public testing_support::EngineFixture {};

TEST_F(SignalSceneTest, SubscribersInCreationOrderAndAnEndingSceneIsNeverCalledAgain) {
    Signal<> signal;
    std::vector<std::string> log;
    engine.registerScene("Next", [](engine::Scene& s) { s.create("Empty"); });
    build([&](engine::Scene& s) {
        for (const char* n : {"first", "second", "third"}) {
            auto& l = s.create(n).addComponent<Listener>();
            l.signal = &signal;
            l.log = &log;
            l.switches = std::string(n) == "second";
        }
    });
    frames(1);
    ASSERT_EQ(signal.subscribers(), 3u);
    signal.raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"})) << "third went with its scene";
    EXPECT_EQ(signal.subscribers(), 0u);
    frames(1);
    signal.raise();
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace

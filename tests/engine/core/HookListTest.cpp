// The per-hook lists behind update/fixedUpdate/lateUpdate: creation order through enabling,
// run-time additions, destruction and a persistent object carried into the next scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"

namespace {

// Components reach the running test's list through this pointer, as the engine calls their hooks
// without arguments.
std::vector<std::string>* g_calls = nullptr;

// Logs its bare name from update and the name with an apostrophe from lateUpdate, so one list
// shows both the order inside a pass and the order of the passes. g_calls is not checked for null,
// so frames may run only while the fixture exists.
class Each : public engine::Component {
public:
    explicit Each(std::string n) : name(std::move(n)) {}
    std::string name;
    void update() override { g_calls->push_back(name); }
    void lateUpdate() override { g_calls->push_back(name + "'"); }
};

// Only a fixed step: must never show up in the per-frame passes.
class FixedOnly : public engine::Component {
public:
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

class HookListTest : public testing_support::EngineFixture {
protected:
    HookListTest() { g_calls = &calls; }
    ~HookListTest() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    // Clears first, so the result holds the calls of exactly one frame.
    std::vector<std::string> frame() {
        calls.clear();
        frames(1);
        return calls;
    }
    using V = std::vector<std::string>;
};

TEST_F(HookListTest, CreationOrderHoldsThroughDisableAddDestroyAndASceneLoad) {
    Each* b = nullptr;
    engine::GameObject* keep = nullptr;
    FixedOnly* fixed = nullptr;
    withoutPhysics();
    // Registered up front because loadScene("Next") looks the scene up by this name.
    engine.registerScene("Next", [](engine::Scene& s) { s.create("N").addComponent<Each>("n"); });
    build([&](engine::Scene& s) {
        keep = &s.create("Keep");
        keep->persistent = true;
        keep->addComponent<Each>("k");
        s.create("A").addComponent<Each>("a");
        b = &s.create("B").addComponent<Each>("b");
        fixed = &s.create("F").addComponent<FixedOnly>();
    });
    EXPECT_EQ(frame(), (V{"k", "a", "b", "k'", "a'", "b'"}));
    // Disabling takes b out of the passes but not out of the order: enabled again, it runs between
    // a and k2, not at the end.
    b->enabled = false;
    EXPECT_EQ(frame(), (V{"k", "a", "k'", "a'"}));
    b->enabled = true;
    keep->addComponent<Each>("k2");  // created last: runs last
    EXPECT_EQ(frame(), (V{"k", "a", "b", "k2", "k'", "a'", "b'", "k2'"}));
    // The frame after destroy() is not compared; the check looks at the one that follows it.
    scene().destroy(b->gameObject());
    frames(1);
    EXPECT_EQ(frame(), (V{"k", "a", "k2", "k'", "a'", "k2'"}));
    EXPECT_GT(fixed->steps, 0);
    // The surviving k and k2 keep their order and run ahead of n, which was created later.
    engine.loadScene("Next");
    frames(1);
    EXPECT_EQ(frame(), (V{"k", "k2", "n", "k'", "k2'", "n'"}));
}

}  // namespace

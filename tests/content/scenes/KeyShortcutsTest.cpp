// Desktop keys tap on-screen buttons only where a finger could.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "content/scenes/KeyShortcuts.h"
#include "content/ui/Palette.h"
#include "engine/input/ScriptedInput.h"

namespace {

using namespace content::ui;

// Escape is bound to two buttons on one canvas. The pause button is live from the start, while
// Resume sits in a panel that starts inactive, so each press shows which of the two was tapped
// through its own counter.
class KeyShortcutsTest : public testing_support::SceneFixture {
protected:
    engine::ScriptedInput* script = nullptr;
    int pauses = 0, resumes = 0;
    GameObject *pauseBtn = nullptr, *panel = nullptr;
    void SetUp() override {
        auto in = std::make_unique<engine::ScriptedInput>();
        // The raw pointer is taken before the move because the engine owns the backend afterwards.
        script = in.get();
        engine.setInputBackend(std::move(in));
        build([&](Scene& s) {
            GameObject& c = canvas(s, "Canvas");
            pauseBtn = &button(s, &c, "Pause", "II", {at::topLeft, {20, 20}, {70, 70}}, {.color = colors::neutral},
                               [&] { ++pauses; });
            GameObject* card = nullptr;
            panel = &dialog(s, &c, "PausePanel", {400, 300}, {.color = colors::panel}, card);
            GameObject& resume = button(s, card, "Resume", "Resume", {at::center, {0, 0}, {200, 70}},
                                        {.color = colors::go}, [&] { ++resumes; });
            panel->setActive(false);
            auto& keys = s.create("Keys").addComponent<content::KeyShortcuts>();
            // Order matters: Resume comes first, so it wins whenever it can be tapped, and the
            // pause button is the fallback.
            keys.bindings = {{engine::Key::Escape, {&resume, pauseBtn}}};
        });
        frames(2);
    }
    void press() {
        // Down and up land on two successive coming frames, and running three frames carries the
        // scene past both.
        script->add(engine.time().frameCount + 1, "down", {"Escape"});
        script->add(engine.time().frameCount + 2, "up", {"Escape"});
        frames(3);
    }
};

TEST_F(KeyShortcutsTest, EscapeTapsTheFirstButtonAPlayerCouldTap) {
    press();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);
    panel->setActive(true);  // the pause panel covers the pause button
    frames(1);
    press();
    EXPECT_EQ(pauses, 1) << "a covered button is not tapped";
    EXPECT_EQ(resumes, 1);
}

}  // namespace

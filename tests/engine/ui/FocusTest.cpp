// Keyboard and gamepad focus: a 3x2 grid of buttons, a panel that can cover them, and a gate.
#include <gtest/gtest.h>

#include <map>

#include "engine/EngineFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UI.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Scene;

// A scene whose buttons stand at fixed places on a 1280x720 canvas, with keys scripted by frame
// number. The distances between the buttons decide the expected focus, so moving one can change
// several tests.
class FocusTest : public testing_support::EngineFixture {
protected:
    engine::ScriptedInput* script = nullptr;
    std::map<std::string, int> clicks;
    GameObject* panel = nullptr;
    GameObject* disabled = nullptr;
    bool gateOpen = true;

    // The anchor is the parent's top-left corner, so `at` is the button's own top-left and its
    // centre lies 80 right of and 40 below it.
    GameObject& addButton(Scene& s, GameObject* parent, const std::string& name, glm::vec2 at) {
        GameObject& b = s.create(name, parent);
        engine::RectTransform::place(b.addComponent<engine::RectTransform>(), {0, 0}, at, {160, 80});
        b.addComponent<engine::UIImage>();
        // The name is captured by value because the handler outlives this call. A first click
        // makes the map entry, so the map's size tells how many different buttons were clicked.
        b.addComponent<engine::UIButton>().onClick = [this, name] { ++clicks[name]; };
        return b;
    }
    void SetUp() override {
        auto in = std::make_unique<engine::ScriptedInput>();
        // The raw pointer is taken before the engine becomes the owner, so tests can still add
        // events later.
        script = in.get();
        engine.setInputBackend(std::move(in));
        build([&](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            engine::RectTransform::stretch(canvas.addComponent<engine::RectTransform>());
            // The gate reads the member when it is asked, so a test can close it after the scene
            // is built.
            canvas.addComponent<engine::FocusGate>().open = [this] { return gateOpen; };
            // Row 0: A B C; row 1: D (greyed) E, F far off the screen's edge.
            addButton(s, &canvas, "A", {200, 200});
            addButton(s, &canvas, "B", {560, 200});
            addButton(s, &canvas, "C", {920, 200});
            disabled = &addButton(s, &canvas, "D", {200, 460});
            disabled->getComponent<engine::UIButton>()->interactable = false;
            // Ten lower than its row on purpose or not, E's centre is (640, 510), 150 from the
            // screen's centre, while B's is (640, 240), 120 away. That makes B the first focus.
            addButton(s, &canvas, "E", {560, 470});
            addButton(s, &canvas, "F", {1400, 460});
            // The panel covers the whole screen and holds one button of its own.
            panel = &s.create("Panel", &canvas);
            engine::RectTransform::stretch(panel->addComponent<engine::RectTransform>());
            panel->addComponent<engine::UIImage>().color = {0, 0, 0, 0.6f};
            addButton(s, panel, "Ok", {560, 300});
            panel->setActive(false);
        });
        frames(1);
    }
    // Presses on the next frame, releases on the one after and runs both, so the key is up again
    // on return and the next call is a new press.
    void press(Key k) {
        script->add(engine.time().frameCount + 1, "down", {engine::keyName(k)});
        script->add(engine.time().frameCount + 2, "up", {engine::keyName(k)});
        frames(2);
    }
    std::string focus() {
        auto* b = engine.ui().focused();
        return b ? b->gameObject().name : "";
    }
};

TEST_F(FocusTest, ArrowsAndDpadMoveToTheNearestButtonThatWayAndEnterPressesIt) {
    EXPECT_EQ(focus(), "") << "no ring until a key asks for it";
    press(Key::Down);
    EXPECT_EQ(focus(), "B") << "the first press shows the focus on the button nearest the screen's centre";
    struct Step {
        Key key;
        const char* want;
    };
    // From E, left has no button level with it (D is greyed): the nearest on that side, A.
    const Step steps[] = {{Key::Right, "C"}, {Key::Right, "C"},    {Key::Down, "E"},    {Key::Left, "A"},
                          {Key::Up, "A"},    {Key::PadRight, "B"}, {Key::PadDown, "E"}, {Key::PadUp, "B"}};
    // Each step starts where the last one ended. The second Right stays on C because F begins at x
    // 1400, past the canvas, and Up stays on A because nothing lies above it.
    for (const Step& st : steps) {
        press(st.key);
        EXPECT_EQ(focus(), st.want) << engine::keyName(st.key) << ": greyed D and off-screen F are skipped";
    }
    press(Key::Enter);
    EXPECT_EQ(clicks["B"], 1);
    // One entry in the map shows that the arrows moved the focus without clicking what they
    // passed.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(FocusTest, APanelTakesTheFocusAndHandsItBackWhenItCloses) {
    press(Key::Right);
    ASSERT_EQ(focus(), "B");
    panel->setActive(true);
    frames(1);
    EXPECT_EQ(focus(), "Ok") << "buttons under the panel cannot be reached, as by a tap";
    press(Key::Left);
    EXPECT_EQ(focus(), "Ok");
    panel->setActive(false);
    frames(1);
    // Ok's centre is (640, 340): B's is 100 away and E's 170, so the focus goes to B.
    EXPECT_EQ(focus(), "B") << "the nearest to where the focus was";
}

// Where a first press lands: the main action if the screen has one, else the nearest button
// that does not leave the game.
TEST_F(FocusTest, TheFirstFocusIsTheMainActionAndNeverALinkOut) {
    using Role = engine::UIButton::FocusRole;
    struct Case {
        std::map<std::string, Role> roles;
        const char* want;
    };
    const Case cases[] = {{{}, "B"},
                          {{{"E", Role::MainAction}}, "E"},
                          {{{"E", Role::OutsideLink}}, "B"},  // E, where the ring was, leaves the game
                          {{{"B", Role::OutsideLink}, {"A", Role::MainAction}}, "A"}};
    for (const Case& c : cases) {
        for (const char* n : {"A", "B", "C", "E"}) {
            auto it = c.roles.find(n);
            scene().findByName(n)->getComponent<engine::UIButton>()->focusRole =
                it == c.roles.end() ? Role::Plain : it->second;
        }
        press(Key::Down);
        EXPECT_EQ(focus(), c.want);
        script->add(engine.time().frameCount + 1, "pointer", {"down", "5", "5"});
        script->add(engine.time().frameCount + 1, "pointer", {"up", "5", "5"});
        frames(2);  // a tap hides the ring again
    }
}

TEST_F(FocusTest, APointerPressHidesTheRingAndAClosedGateLeavesTheArrowsAlone) {
    press(Key::Right);
    // The point (20, 20) lies on no button, so the press takes the ring away without a click.
    script->add(engine.time().frameCount + 1, "click", {"20", "20"});
    frames(3);
    EXPECT_EQ(focus(), "");
    gateOpen = false;
    press(Key::Right);
    press(Key::Enter);
    EXPECT_EQ(focus(), "");
    EXPECT_TRUE(clicks.empty());
    // With the gate closed the UI must not claim Enter, which leaves the key to other code.
    EXPECT_FALSE(engine.ui().focusTookEnter());
}

}  // namespace

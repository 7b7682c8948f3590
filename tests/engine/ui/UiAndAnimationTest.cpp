// UI behaviour from synthetic pointer input, and the two animation players.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/anim/Animation.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UI.h"

namespace {

using engine::GameObject;
using engine::Scene;

// Steps the engine frame by frame with scripted input and checks what the UI, the animation
// players and the script parser make of it. UiTest installs its input backend, then builds a
// centred button and a hidden full-screen cover; its tests queue events for coming frames, run
// those frames and read the click count. The finger test instead hands events straight to the UI
// system. The later tests build small scenes of their own for layout, clips, tweens and scripts.
class UiTest : public testing_support::EngineFixture {
protected:
    engine::ScriptedInput* script = nullptr;
    int clicks = 0, coverClicks = 0;
    engine::UIButton* button = nullptr;
    GameObject* cover = nullptr;

    void SetUp() override {
        auto in = std::make_unique<engine::ScriptedInput>();
        // The raw pointer has to be taken before the move, which leaves in empty; the engine then
        // owns the backend and script only refers to it.
        script = in.get();
        engine.setInputBackend(std::move(in));
        build([&](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            engine::RectTransform::stretch(canvas.addComponent<engine::RectTransform>());
            GameObject& b = s.create("Play", &canvas);
            engine::RectTransform::place(b.addComponent<engine::RectTransform>(), {0.5f, 0.5f}, {0, 0}, {200, 80});
            b.addComponent<engine::UIImage>();
            button = &b.addComponent<engine::UIButton>();
            button->onClick = [this] { ++clicks; };
            // Drawn after the button, so on top of it.
            cover = &s.create("Cover", &canvas);
            engine::RectTransform::stretch(cover->addComponent<engine::RectTransform>());
            cover->addComponent<engine::UIImage>().color = {0, 0, 0, 0.5f};
            // Hidden at first, so taps reach the button until a test turns the cover on.
            cover->setActive(false);
        });
        frames(1);
    }
    // Offsets count from the last frame run: 1 is the next frame, and 1 and 2 put two events in
    // successive frames.
    void at(std::uint64_t frameOffset, const std::string& cmd, std::vector<std::string> args) {
        script->add(engine.time().frameCount + frameOffset, cmd, std::move(args));
    }
};

TEST_F(UiTest, ReleaseInsideClicksReleaseOutsideDoesNot) {
    at(1, "click", {"640", "360"});
    frames(3);
    EXPECT_EQ(clicks, 1);
    at(1, "pointer", {"down", "640", "360"});
    // The press began on the button, but a click also needs the release over it, so the count
    // stays at 1.
    at(2, "pointer", {"up", "20", "20"});
    frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, DisabledButtonAndCoveredButtonIgnoreTaps) {
    button->interactable = false;
    at(1, "click", {"640", "360"});
    frames(3);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    cover->setActive(true);
    at(1, "click", {"640", "360"});
    frames(3);
    EXPECT_EQ(clicks, 0) << "a panel drawn on top takes the tap";
    cover->setActive(false);
    at(1, "click", {"640", "360"});
    frames(3);
    EXPECT_EQ(clicks, 1);
}

// The draw order is kept from frame to frame only while nothing it is made from changed: a sort
// order, a parent link or a new rectangle, written alone, still reorders it.
TEST_F(UiTest, TheDrawOrderFollowsSortOrdersLinksAndNewRectangles) {
    using Names = std::vector<std::string>;
    // Names from back to front: a later entry is drawn over the earlier ones.
    auto names = [&] {
        Names n;
        for (engine::RectTransform* r : engine.ui().drawOrder()) n.push_back(r->gameObject().name);
        return n;
    };
    // Cover is inactive and so has no place in the order yet.
    EXPECT_EQ(names(), (Names{"Canvas", "Play"}));
    GameObject& top = scene().create("Top");
    engine::RectTransform::stretch(top.addComponent<engine::RectTransform>());
    auto& canvas = top.addComponent<engine::Canvas>();
    // The "Canvas" object has no Canvas component, and it sorts between -1 and 1: Top goes before
    // it now and after it once the order is 1.
    canvas.sortOrder = -1;
    frames(1);
    EXPECT_EQ(names(), (Names{"Top", "Canvas", "Play"}));
    canvas.sortOrder = 1;
    frames(1);
    EXPECT_EQ(names(), (Names{"Canvas", "Play", "Top"}));
    // The button leaves its old parent's place and is drawn right after Top, its new one.
    scene().findByName("Play")->setParent(&top);
    frames(1);
    EXPECT_EQ(names(), (Names{"Canvas", "Top", "Play"}));
    cover->setActive(true);
    frames(1);
    // Cover is still a child of "Canvas", so it returns ahead of Top although it was switched on
    // last.
    EXPECT_EQ(names(), (Names{"Canvas", "Cover", "Top", "Play"}));
}

TEST_F(UiTest, EachFingerHoldsItsOwnButton) {
    // Gas under one thumb and steering under the other: a second finger must not take over
    // the first one's button, and releasing one leaves the other held.
    GameObject& g = engine.scene().create("Gas", engine.scene().findByName("Canvas"));
    engine::RectTransform::place(g.addComponent<engine::RectTransform>(), {0.0f, 0.0f}, {100, 100}, {100, 100});
    auto& gas = g.addComponent<engine::UIButton>();
    gas.onClick = [] {};
    engine::UISystem& ui = engine.ui();
    // At this size one window pixel is one canvas unit, so the points below can be read as canvas
    // positions.
    ui.setViewport({1280, 720});
    // Each event comes in a fresh Input, so what is held from one call to the next must be
    // remembered by the UI system itself.
    auto send = [&](engine::PointerEvent::Type t, glm::vec2 p, int id) {
        engine::Input in;
        in.beginFrame();
        in.pointer(t, p, id);
        ui.processPointer(engine.scene(), in);
    };
    using T = engine::PointerEvent::Type;
    send(T::Down, {640, 360}, 1);
    send(T::Down, {100, 100}, 2);
    EXPECT_TRUE(button->pressed());
    EXPECT_TRUE(gas.pressed());
    send(T::Move, {650, 370}, 1);
    ASSERT_NE(ui.heldPointer(button), nullptr);
    EXPECT_EQ(*ui.heldPointer(button), glm::vec2(650, 370)) << "each held button follows its own finger";
    EXPECT_EQ(*ui.heldPointer(&gas), glm::vec2(100, 100));
    EXPECT_EQ(ui.heldButton(), &gas) << "the latest press";
    send(T::Up, {100, 100}, 2);
    EXPECT_FALSE(gas.pressed());
    EXPECT_TRUE(button->pressed());
    // With the latest press gone, the button still held by finger 1 is reported again.
    EXPECT_EQ(ui.heldButton(), button);
    send(T::Up, {650, 370}, 1);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(ui.heldButton(), nullptr);
    EXPECT_EQ(clicks, 1) << "released over itself: one click";
}

TEST_F(UiTest, CanvasScalesToTheWindowWithItsAspectKept) {
    engine.input().windowSize = {2560, 1600};  // 16:10: a taller canvas, centre still centre
    at(1, "click", {"1280", "800"});
    frames(3);
    EXPECT_EQ(clicks, 1);
    // The width allows 2560 / 1280 = 2 and the height 1600 / 720, about 2.22. The smaller one is
    // used so the whole canvas fits, which leaves 1600 / 2 = 800 units of height.
    EXPECT_FLOAT_EQ(engine.ui().scale(), 2.0f);
    EXPECT_FLOAT_EQ(engine.ui().canvasRect().h, 800.0f);
}

// What is anchored to an edge sits at the screen's edge (inside the safe area) on every shape
// from 4:3 to 21:9; the centre stays the centre.
TEST(UiCanvas, CornersFollowTheScreenAndItsSafeArea) {
    engine::Engine e;
    e.registerScene("s", [](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        engine::RectTransform::stretch(canvas.addComponent<engine::RectTransform>());
        // The anchor serves as the pivot too, so with a zero offset "br" has its own bottom-right
        // corner exactly on the canvas corner.
        for (auto [name, at] : {std::pair{"tl", glm::vec2{0, 0}}, {"br", {1, 1}}, {"mid", {0.5f, 0.5f}}})
            engine::RectTransform::place(s.create(name, &canvas).addComponent<engine::RectTransform>(), at, {0, 0},
                                         {100, 100});
    });
    e.loadSceneNow("s");
    struct Case {
        glm::ivec2 window;
        engine::SafeArea safe;
    };
    const Case cases[] = {{{1024, 768}, {}},
                          {{1280, 720}, {}},
                          {{800, 360}, {}},
                          {{1680, 720}, {}},
                          {{800, 360}, {0, 30, 12, 30}},
                          {{800, 360}, {300, 0, 300, 0}}};  // more than half the height: not believed
    for (const Case& c : cases) {
        engine::UISystem& ui = e.ui();
        ui.setSafeArea(c.safe);
        ui.setViewport(c.window);
        // Top and bottom are judged together against half the window height: 12 is under 180 and
        // is kept, while 300 + 300 is over it and both count as 0. The left and right insets are
        // used in either case.
        bool believed = c.safe.top + c.safe.bottom <= c.window.y * 0.5f;
        glm::vec2 lo{c.safe.left, believed ? c.safe.top : 0};
        glm::vec2 hi = glm::vec2(c.window) - glm::vec2(c.safe.right, believed ? c.safe.bottom : 0);
        // Takes a point of the element as a fraction of its rectangle and turns it into window
        // pixels, so the results compare directly with lo and hi.
        auto corner = [&](const char* name, glm::vec2 at) {
            auto r = e.scene().findByName(name)->getComponent<engine::RectTransform>()->rect();
            return ui.toWindow({r.x + r.w * at.x, r.y + r.h * at.y});
        };
        std::string where = std::to_string(c.window.x) + "x" + std::to_string(c.window.y);
        EXPECT_NEAR(corner("tl", {0, 0}).x, lo.x, 0.01f) << where;
        EXPECT_NEAR(corner("tl", {0, 0}).y, lo.y, 0.01f) << where;
        EXPECT_NEAR(corner("br", {1, 1}).x, hi.x, 0.01f) << where;
        EXPECT_NEAR(corner("br", {1, 1}).y, hi.y, 0.01f) << where;
        EXPECT_NEAR(corner("mid", {0.5f, 0.5f}).x, (lo.x + hi.x) / 2, 0.01f) << where;
        // The canvas may grow along one axis to fill the window's shape but must not drop below
        // its design size on either.
        EXPECT_GE(ui.canvasRect().w, engine::kCanvasWidth - 0.01f) << where;
        EXPECT_GE(ui.canvasRect().h, engine::kCanvasHeight - 0.01f) << where;
    }
}

// A finger gets a button by its reach, not only by the drawn face: on a phone a small face is
// still pressed anywhere within 44 units of window around its centre.
TEST_F(UiTest, SmallButtonsTakeATapWithinAFingersReach) {
    engine.input().windowSize = {800, 360};  // half a window unit per canvas unit
    auto* r = button->gameObject().getComponent<engine::RectTransform>();
    // At scale 0.5 the face is 20 window units wide and reaches 10 from its centre, while the
    // touch reach is 44 / 2 = 22. The tap 21 off on both axes therefore counts, which also shows
    // the reach is a square and not a circle, and the one 23 off does not.
    r->size = {40, 40};
    // The new window and button sizes need a frame to take effect before the button's centre is
    // asked for.
    frames(1);
    glm::vec2 c = engine.ui().toWindow(r->rect().center());
    at(1, "click", {std::to_string(c.x + 21), std::to_string(c.y - 21)});
    at(2, "click", {std::to_string(c.x + 23), std::to_string(c.y)});  // beyond the reach
    frames(4);
    EXPECT_EQ(clicks, 1);
}

TEST(RectTransform, AnchorsAreFractionsOfTheParentAndOffsetsMoveThePivot) {
    engine::Engine e;
    e.registerScene("s", [](Scene& s) {
        GameObject& p = s.create("p");
        auto& pr = p.addComponent<engine::RectTransform>();
        engine::RectTransform::place(pr, {0, 0}, {100, 50}, {400, 200});  // top-left corner anchored
        GameObject& c = s.create("c", &p);
        engine::RectTransform::place(c.addComponent<engine::RectTransform>(), {1, 1}, {-10, -10}, {40, 20});
    });
    e.loadSceneNow("s");
    auto r = e.scene().findByName("c")->getComponent<engine::RectTransform>()->rect();
    // The parent's bottom-right corner is at (500, 250); the offset moves the child's pivot, its
    // own bottom-right corner, to (490, 240). Taking off its 40 by 20 size gives (450, 220).
    EXPECT_FLOAT_EQ(r.x, 100 + 400 - 10 - 40);
    EXPECT_FLOAT_EQ(r.y, 50 + 200 - 10 - 20);
    EXPECT_FLOAT_EQ(r.w, 40);
}

class AnimTest : public testing_support::EngineFixture {};

TEST_F(AnimTest, PlayingTheClipAlreadyPlayingContinuesIt) {
    engine::Animator* a = nullptr;
    build([&](Scene& s) {
        a = &s.create("figure").addComponent<engine::Animator>();
        // A looping clip of one second that writes its time into x, so the pose shows how far the
        // clip has run.
        a->clips["Walk"] = {1.0, true,
                            [](GameObject& g, double t) { g.transform.localPosition = glm::vec3(float(t), 0, 0); }};
        a->clips["Wave"] = {0.5, false, nullptr};
    });
    frames(1);
    a->play("Walk");
    frames(30);
    a->play("Walk");
    // Thirty frames are half a second of game time; had the second play() started the clip anew,
    // this would be 0.
    EXPECT_NEAR(a->clipTime(), 0.5, 1e-6);
    a->play("Wave");
    EXPECT_EQ(a->clipTime(), 0.0);
    a->play("Walk");
    a->enabled = false;  // frozen in its pose
    // Read after the animator is switched off, so any movement in the next ten frames would come
    // from a disabled component.
    float x = a->gameObject().transform.localPosition.get().x;
    frames(10);
    EXPECT_EQ(a->gameObject().transform.localPosition.get().x, x);
    // An unknown name is ignored and leaves the current clip in place.
    a->play("NoSuchClip");
    EXPECT_EQ(a->current(), "Walk");
}

TEST_F(AnimTest, TweenPlaysPausesAndRestartsOnGameTime) {
    engine::TweenPlayer* t = nullptr;
    float last = -1;
    build([&](Scene& s) {
        t = &s.create("btn").addComponent<engine::TweenPlayer>();
        t->duration = 1.0;
        t->loop = false;
        t->easing = engine::TweenPlayer::Ease::Linear;
        // With linear easing and a duration of one second, the value passed in equals the seconds
        // played.
        t->apply = [&](GameObject&, float e) { last = e; };
    });
    frames(1);
    t->play();
    frames(30);
    EXPECT_NEAR(last, 0.5f, 1e-4f);
    t->pause();
    frames(30);
    EXPECT_NEAR(last, 0.5f, 1e-4f);
    t->play();
    // Neither call may rewind: the 0.5 s played before the pause plus 30 more frames gives exactly
    // 1.0, where a tween that does not loop stops by itself.
    t->play();  // still playing from where it stood
    frames(30);
    EXPECT_NEAR(last, 1.0f, 1e-4f);
    EXPECT_FALSE(t->isPlaying());
    t->restart();
    // No frame has run since restart(), so it must apply the starting value at once.
    EXPECT_EQ(last, 0.0f);
    EXPECT_TRUE(t->isPlaying());
}

// Frame 0 comes before the first frame the engine counts: its events must still play.
TEST(InputScript, FrameZeroEventsApplyAtTheFirstFrame) {
    auto parsed = engine::parseInputScript("0 down Up\n0 throttle 0.75\n2 up Up\n", "s.txt");
    ASSERT_EQ(parsed.error, "");
    engine::Engine e({.headless = true});
    e.setInputBackend(std::make_unique<engine::ScriptedInput>(std::move(parsed.events)));
    e.registerScene("s", [](engine::Scene&) {});
    e.loadSceneNow("s");
    e.frame();
    EXPECT_TRUE(e.input().key(engine::Key::Up));
    EXPECT_FLOAT_EQ(e.input().padThrottle, 0.75f);
    // The second call is frame 2, where the script lets the key go.
    e.frame();
    EXPECT_FALSE(e.input().key(engine::Key::Up));
}

// A tap goes where the named element is when it comes due; one that is not there is kept, not
// sent to a stale place.
TEST(InputScript, TapsClickWhereTheNamedElementIsAndReportTheMissing) {
    auto parsed = engine::parseInputScript("1 tap Play\n2 tap Gone\n", "s.txt");
    ASSERT_EQ(parsed.error, "");
    auto script = std::make_unique<engine::ScriptedInput>(std::move(parsed.events));
    // Kept because script is moved into the engine below, and missedTaps() is read at the end.
    engine::ScriptedInput* in = script.get();
    in->locate = [](const std::string& name) -> std::optional<glm::vec2> {
        if (name == "Play") return glm::vec2(640, 430);
        return std::nullopt;
    };
    engine::Engine e({.headless = true});
    e.setInputBackend(std::move(script));
    e.registerScene("s", [](engine::Scene&) {});
    e.loadSceneNow("s");
    e.frame();
    ASSERT_EQ(e.input().pointerEvents().size(), 1u);
    EXPECT_EQ(e.input().pointerEvents()[0].type, engine::PointerEvent::Type::Down);
    EXPECT_EQ(e.input().pointerEvents()[0].position, glm::vec2(640, 430));
    // A tap takes two frames, down when it is due and up in the next. The tap on "Gone" falls due
    // in this same frame, yet the only event is the release of the first one: the missing name
    // adds none and is noted with its frame.
    e.frame();
    ASSERT_EQ(e.input().pointerEvents().size(), 1u);
    EXPECT_EQ(e.input().pointerEvents()[0].type, engine::PointerEvent::Type::Up);
    EXPECT_EQ(in->missedTaps(), std::vector<std::string>{"frame 2: Gone"});
}

TEST(InputScript, ErrorsNameFileLineAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c : {Case{"10 down Up\n12 up Up\n", ""}, Case{"x down Up\n", "s.txt:1: frame: 'x' is not a frame number"},
                   Case{"\n# comment\n5 jump\n", "s.txt:3: command: unknown 'jump'"},
                   Case{"5 down Banana\n", "s.txt:1: down: expects one key name"},
                   Case{"5 click 10\n", "s.txt:1: click: expects x y in window pixels"},
                   Case{"5 tilt left\n", "s.txt:1: tilt: expects one finite number"},
                   Case{"5 steer nan\n", "s.txt:1: steer: expects one finite number"},
                   Case{"1 down Up\n5 throttle inf\n", "s.txt:2: throttle: expects one finite number"},
                   Case{"5 click -inf 3\n", "s.txt:1: click: expects x y in window pixels"},
                   Case{"5 pointer move 1 NaN\n", "s.txt:1: pointer: expects down|up|move x y"},
                   Case{"5 tap\n", "s.txt:1: tap: expects one element name"}}) {
        auto r = engine::parseInputScript(c.text, "s.txt");
        EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
}

}  // namespace

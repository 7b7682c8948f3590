// The widget kit: what each builder makes of its Style, and which widgets take taps.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace {

using engine::GameObject;
using engine::Scene;
namespace ui = engine::ui;

class WidgetsTest : public testing_support::EngineFixture {
protected:
    // The live element the UI's hit test finds at a canvas point, by name ("" for none).
    std::string hitAt(glm::vec2 p) {
        // Collecting again before each query makes the hit test see a setActive() made just
        // before, without running a frame.
        engine.ui().collect(scene());
        auto* r = engine.ui().hit(p);
        return r ? r->gameObject().name : "";
    }
    static const engine::UIText& caption(const GameObject& button) {
        // Needs a button that was given a caption: an empty one makes no child, and at(0) would
        // have nothing to return.
        return *button.children().at(0)->getComponent<engine::UIText>();
    }
};

TEST_F(WidgetsTest, ButtonCaptionIsItsFirstChildNamedInsetAndBold) {
    GameObject *plain = nullptr, *named = nullptr;
    build([&](Scene& s) {
        GameObject& c = ui::canvas(s, "Canvas");
        plain = &ui::button(s, &c, "Play", "PLAY", {ui::at::center, {0, 0}, {300, 100}},
                            {.color = {0, 1, 0, 1}, .fontSize = 40, .textColor = {0, 0, 0, 1}});
        named = &ui::button(s, &c, "Quit", "Quit", {ui::at::topLeft, {10, 10}, {200, 80}},
                            {.captionInset = {16, 8}, .partName = "Caption"});
    });
    frames(1);
    EXPECT_EQ(plain->children().at(0)->name, "PlayCaption");
    EXPECT_EQ(named->children().at(0)->name, "Caption");
    EXPECT_EQ(caption(*plain).text, "PLAY");
    EXPECT_TRUE(caption(*plain).bold) << "captions are always bold";
    EXPECT_EQ(caption(*plain).fontSize, 40.0f);
    EXPECT_EQ(caption(*plain).color, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(plain->getComponent<engine::UIImage>()->color, glm::vec4(0, 1, 0, 1));
    // The inset is the total taken off each axis, not the amount per side. The default takes 12
    // and 4, so 300x100 leaves 288x96; the {16, 8} given to the other button takes 200x80 to
    // 184x72.
    EXPECT_EQ(caption(*plain).gameObject().getComponent<engine::RectTransform>()->size, glm::vec2(288, 96));
    EXPECT_EQ(caption(*named).gameObject().getComponent<engine::RectTransform>()->size, glm::vec2(184, 72));
    // The caption lies over this point as well, but the hit goes to the button, so captions let
    // taps through.
    EXPECT_EQ(hitAt({640, 360}), "Play");
}

TEST_F(WidgetsTest, ButtonCornersFollowItsHeightUnlessGiven) {
    // The automatic radii fit three tenths of the height, held to 18: a height of 40 gives 12,
    // while 70 would give 21 and is cut to 18. A radius that is given is used as it is, and 0
    // means square corners, not automatic ones.
    struct Case {
        float height, radius, expected;
    } cases[] = {{40, ui::kAutoRadius, 12.0f},
                 {70, ui::kAutoRadius, 18.0f},
                 {200, ui::kAutoRadius, 18.0f},
                 {70, 8.0f, 8.0f},
                 {70, 0.0f, 0.0f}};
    std::vector<GameObject*> buttons;
    build([&](Scene& s) {
        GameObject& c = ui::canvas(s, "Canvas");
        for (const Case& k : cases)
            buttons.push_back(
                &ui::button(s, &c, "B", "", {ui::at::center, {0, 0}, {100, k.height}}, {.radius = k.radius}));
    });
    // Buttons were added in the order of the cases, so one index serves both lists.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_FLOAT_EQ(buttons[i]->getComponent<engine::UIImage>()->cornerRadius, cases[i].expected) << "case " << i;
        EXPECT_TRUE(buttons[i]->children().empty()) << "no caption object for an empty caption";
    }
}

TEST_F(WidgetsTest, DialogShadeTakesEveryTapAndPicturesNone) {
    GameObject *card = nullptr, *dlg = nullptr;
    build([&](Scene& s) {
        GameObject& c = ui::canvas(s, "Canvas");
        // Siblings made later are drawn on top: the picture covers this button exactly, and the
        // dialog comes over both.
        ui::button(s, &c, "Under", "Under", {ui::at::topLeft, {0, 0}, {200, 100}}, {});
        ui::picture(s, &c, "Badge", {ui::at::topLeft, {0, 0}, {200, 100}}, {.color = {1, 0, 0, 1}});
        // The call returns the shade and hands the card back through the last argument, so card is
        // null until the scene is built.
        dlg = &ui::dialog(s, &c, "Quit", {400, 300}, {.color = {0, 0, 1, 1}}, card);
        dlg->setActive(false);
    });
    EXPECT_EQ(hitAt({50, 50}), "Under") << "a picture over a button lets its taps through";
    dlg->setActive(true);
    EXPECT_EQ(hitAt({50, 50}), "Quit") << "the shade covers the whole parent";
    // The card is 400x300 in the middle of the canvas, x 440 to 840 and y 210 to 510, so it is hit
    // here in front of its shade. The point (50, 50) lies outside it.
    EXPECT_EQ(hitAt({640, 360}), "QuitCard");
    EXPECT_EQ(card->getComponent<engine::UIImage>()->cornerRadius, 22.0f);
    EXPECT_EQ(card->getComponent<engine::RectTransform>()->rect().w, 400.0f);
}

// A window wider than the canvas shows bars beside it: a backdrop's strips fill them, each spot
// painted once, and take no taps; what is anchored to the fill keeps the canvas's rectangle.
TEST_F(WidgetsTest, ABackdropBleedsIntoTheBarsOnceAndTakesNoTapsThere) {
    GameObject* bg = nullptr;
    GameObject* title = nullptr;
    build([&](Scene& s) {
        GameObject& c = ui::canvas(s, "Canvas");
        // The colour is half see-through, so a spot painted twice would come out stronger than the
        // rest. That is why the strips may not overlap the fill or each other.
        bg = &ui::fill(s, &c, "Backdrop", {.color = {0, 0, 1, 0.5f}, .bleed = true});
        title = &ui::element(s, bg, "Title", {ui::at::top, {0, 10}, {200, 50}});
    });
    engine.ui().collect(scene());
    // Centred in 1280: (1280 - 200) / 2 = 540. The strips must not widen the rectangle that
    // children are placed in.
    EXPECT_FLOAT_EQ(title->getComponent<engine::RectTransform>()->rect().x, 540.0f);
    std::vector<engine::UIRectF> painted;
    // The title has no image, so it is left out of the count of painted rectangles.
    for (engine::RectTransform* r : engine.ui().drawOrder())
        if (r->gameObject().getComponent<engine::UIImage>()) painted.push_back(r->rect());
    ASSERT_EQ(painted.size(), 5u) << "the fill and a strip on each side";
    // Points in the canvas, in each bar and in a corner beyond it are each covered exactly once.
    for (glm::vec2 p : {glm::vec2{640, 360}, glm::vec2{-100, 360}, glm::vec2{1400, 360}, glm::vec2{640, -50},
                        glm::vec2{640, 800}, glm::vec2{-100, -50}}) {
        // The comparisons below are strict, so a point on a shared edge would count for neither
        // side; the points chosen keep away from the edges. The corner point (-100, -50) checks
        // that just one of the two strips meeting there reaches into it.
        int covers = 0;
        for (const auto& r : painted)
            if (p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h) ++covers;
        EXPECT_EQ(covers, 1) << p.x << "," << p.y;
    }
    EXPECT_EQ(hitAt({640, 360}), "Backdrop");
    EXPECT_EQ(hitAt({-100, 360}), "") << "the bars take no taps";
}

}  // namespace

// Passenger figures: the walk swings the limbs only while the figure is carried along, the idle
// pose stands, and looks vary from one figure to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "TestSupport.h"
#include "content/assets/Figures.h"
#include "game/passengers/Walker.h"

namespace {

using content::PassengerFigure;

float swingOf(const engine::GameObject* pivot) {
    return std::abs(glm::degrees(glm::pitch(pivot->transform.localRotation.get())));
}

class FiguresTest : public testing_support::SceneFixture {
protected:
    PassengerFigure f;
    engine::Animator* anim = nullptr;
    void SetUp() override {
        build([&](engine::Scene& s) { f = content::makePassenger(s, "Passenger"); });
        anim = f.root->getComponent<engine::Animator>();
    }
    // The largest leg and arm swing seen over `frames` frames, moving the root `step` each frame.
    std::pair<float, float> widestSwing(int n, float step) {
        float leg = 0, arm = 0;
        for (int i = 0; i < n; ++i) {
            f.root->transform.localPosition += glm::vec3(0, 0, step);
            frames(1);
            leg = std::max({leg, swingOf(f.hipL), swingOf(f.hipR)});
            arm = std::max({arm, swingOf(f.shoulderL), swingOf(f.shoulderR)});
        }
        return {leg, arm};
    }
};

TEST_F(FiguresTest, AWaitingPassengerStandsWithoutStriding) {
    EXPECT_TRUE(anim->isPlaying(content::kIdleClip));
    auto [leg, arm] = widestSwing(240, 0.0f);
    EXPECT_LT(leg, 0.5f);
    EXPECT_LT(arm, 0.5f);
}

// The walker asks for the walk every step it moves the figure, and no more once it has arrived:
// the clip runs on, so the figure must come to rest by itself.
TEST_F(FiguresTest, WalkSwingsTheLimbsOnlyWhileTheFigureMoves) {
    anim->play(game::Walker::walkClip);
    auto [leg, arm] = widestSwing(90, 1.4f / 60.0f);
    EXPECT_GT(leg, 20.0f);
    EXPECT_GT(arm, 15.0f);

    widestSwing(30, 0.0f);  // a quarter second to settle
    ASSERT_TRUE(anim->isPlaying(game::Walker::walkClip));
    auto [restLeg, restArm] = widestSwing(120, 0.0f);
    EXPECT_LT(restLeg, 0.5f) << "standing at the drop point, not walking on the spot";
    EXPECT_LT(restArm, 0.5f);

    auto [again, _] = widestSwing(60, 1.4f / 60.0f);
    EXPECT_GT(again, 20.0f) << "and strides again once moved";
}

TEST(FigureLooks, NeighbouringNumbersLookDifferent) {
    std::set<std::tuple<float, float, float, float>> seen;
    for (unsigned n = 0; n < 12; ++n) {
        content::PassengerLook l = content::passengerLook(n);
        EXPECT_GE(l.height, 0.9f);
        EXPECT_LE(l.height, 1.1f);
        seen.insert({l.shirt.r, l.shirt.g, l.trousers.b, l.height});
    }
    EXPECT_GE(seen.size(), 8u);
}

}  // namespace

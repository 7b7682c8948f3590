// People on the pavements: along their stretch, a pause at each end, back again; standing still
// and costing nothing in a headless run.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "game/world/Strollers.h"

namespace {

using game::Strollers;

// Keeps plain pointers to one figure and its walk, so a test can step time by calling advance()
// with chosen seconds and read the result off the transform.
class StrollersTest : public testing_support::SceneFixture {
protected:
    Strollers* walks = nullptr;
    engine::GameObject* figure = nullptr;
    void make(Strollers::Walk w) {
        build([&](engine::Scene& s) {
            figure = &s.create("Figure");
            figure->addComponent<engine::Animator>();
            walks = &s.create("StreetLife").addComponent<Strollers>();
            w.figure = figure;
            walks->walks.push_back(w);
        });
        frames(1);
    }
    float x() const { return figure->transform.localPosition.get().x; }
    // +1 facing +X, -1 facing -X.
    float facing() const { return (figure->transform.localRotation.get() * glm::vec3(0, 0, 1)).x; }
};

TEST_F(StrollersTest, WalksToAnEndPausesAndTurnsBack) {
    make({.a = {0, 0, 0}, .b = {4, 0, 0}, .speed = 2.0f, .pause = 1.0f});
    walks->advance(1.0f);
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
    EXPECT_NEAR(facing(), 1.0f, 1e-4f);
    // Two units remain at 2 units per second, so the end is reached 1 s in and the spare half
    // second must not carry the figure past x = 4.
    walks->advance(1.5f);  // arrives and stands
    EXPECT_NEAR(x(), 4.0f, 1e-4f);
    walks->advance(0.5f);
    EXPECT_NEAR(x(), 4.0f, 1e-4f) << "still in its pause";
    walks->advance(0.75f);
    EXPECT_LT(x(), 4.0f);
    EXPECT_NEAR(facing(), -1.0f, 1e-4f);
    // The way back needs at most 4 / 2 = 2 s, so this one oversized step has to stop at 0.
    walks->advance(10.0f);
    EXPECT_NEAR(x(), 0.0f, 1e-4f) << "never past the stretch's end";
}

TEST_F(StrollersTest, SomeoneWhoOnlyStandsNeverMoves) {
    // Both ends coincide, so the stretch has no direction; the exact comparison would also catch a
    // NaN position.
    make({.a = {3, 0, 1}, .b = {3, 0, 1}});
    walks->advance(5.0f);
    EXPECT_EQ(figure->transform.localPosition.get(), glm::vec3(3, 0, 1));
}

TEST_F(StrollersTest, AHeadlessRunLeavesThemStill) {
    // The start is a fraction of the stretch: 0.5 of the way from 0 to 4 gives x = 2.
    make({.a = {0, 0, 0}, .b = {4, 0, 0}, .at = 0.5f});
    EXPECT_NEAR(x(), 2.0f, 1e-4f) << "placed on its stretch when it wakes";
    EXPECT_FALSE(walks->enabled);
    EXPECT_FALSE(figure->getComponent<engine::Animator>()->enabled);
    frames(60);
    EXPECT_NEAR(x(), 2.0f, 1e-4f);
}

}  // namespace

// Route stages, checkpoints with their switching rules, and barrier triggers.
#include "PassengersFixture.h"
#include "game/frontend/LevelSelection.h"

namespace game::passtest {
namespace {

// One run of the route display: how far the counter moves in each frame, and which of the three
// stages must be shown at the end.
struct DisplayCase {
    const char* name;
    std::vector<int> advancesPerFrame;
    int showBeforeLast;  // a stage shown by hand before the last frame, -1 for none
    std::vector<bool> shown;
};

class RouteDisplay : public PassengersFixture, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(RouteDisplay, ShowsOnlyTheCurrentStage) {
    const DisplayCase& c = GetParam();
    buildGuidance(3);
    for (std::size_t f = 0; f < c.advancesPerFrame.size(); ++f) {
        // The stage is shown by hand just before the last frame, so the test can tell whether that
        // frame touched it.
        if (f + 1 == c.advancesPerFrame.size() && c.showBeforeLast >= 0) stageObjects[c.showBeforeLast]->show();
        activeArrow::cubeIndex += c.advancesPerFrame[f];
        // The flag announces the new counter and must be cleared within the frame. Both are
        // static, so the test sets them without going through a checkpoint.
        activeArrow::cubeChanged = true;
        frames(1);
        EXPECT_FALSE(activeArrow::cubeChanged);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stageObjects[i]->activeSelf(), c.shown[i]) << "stage " << i;
}

// Start runs no frames of its own and relies on the one in buildGuidance. In the last case the
// counter goes to 3, which hides all stages, then to 4; stage 1, shown by hand in between, must
// stay shown because a counter past the end changes nothing.
INSTANTIATE_TEST_SUITE_P(Advances, RouteDisplay,
                         ::testing::Values(DisplayCase{"Start", {}, -1, {true, false, false}},
                                           DisplayCase{"One", {1}, -1, {false, true, false}},
                                           DisplayCase{"TwoInOneFrame", {2}, -1, {false, false, true}},
                                           DisplayCase{"AllStagesDone", {1, 1, 1}, -1, {false, false, false}},
                                           DisplayCase{"PastTheEndChangesNothing", {3, 1}, 1, {false, true, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first touch hides the checkpoint, so the second finds it no longer live and is dropped by
// touch(), which leaves the counter at 1.
TEST_F(PassengersFixture, CheckpointPassedTwiceAdvancesOnceAndFlashesTheArrow) {
    buildGuidance(3);
    engine::Collider& bus = collider("Player");
    touch(*checkpoint, bus);
    const double passed = now();
    touch(*checkpoint, bus);
    EXPECT_EQ(activeArrow::cubeIndex, 1);
    EXPECT_FALSE(checkpoint->gameObject().activeSelf());
    EXPECT_TRUE(arrow->activeSelf());
    // Stops one frame short of the arrow's time, so the two checks pin its removal to a single
    // frame.
    runTo(passed + showArrows::kArrowSeconds - kFrame);
    EXPECT_TRUE(arrow->activeSelf());
    frames(1);
    EXPECT_FALSE(arrow->activeSelf()) << "removed although the checkpoint was hidden";
    EXPECT_TRUE(stageObjects[1]->activeSelf());
}

// A body with a given tag enters the checkpoint at a given level and stage; the rest is the
// expected counter and what was switched.
struct SwitchCase {
    const char* name;
    int level;
    int stage;  // counter before the body enters
    const char* tag;
    int stageAfter;
    bool deactivatorsHidden, activatorsShown;
};

class CheckpointSwitching : public PassengersFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CheckpointSwitching, AppliesTheRulesForTheBodyLevelAndStage) {
    const SwitchCase& c = GetParam();
    // Twelve stages keep the highest counter in the table, 10, inside the route.
    buildGuidance(12);
    LevelSelection::level = c.level;
    activeArrow::cubeIndex = c.stage;
    // The level and counter are set first because the rules are judged during this call.
    touch(*checkpoint, collider(c.tag));
    EXPECT_EQ(activeArrow::cubeIndex, c.stageAfter);
    for (GameObject* g : deactivators) EXPECT_EQ(!g->activeSelf(), c.deactivatorsHidden);
    for (GameObject* g : activators) EXPECT_EQ(g->activeSelf(), c.activatorsShown);
    // Only the bus uses up the checkpoint; after any other body it stays shown.
    EXPECT_EQ(checkpoint->gameObject().activeSelf(), std::string(c.tag) != "Player");
}

// Only the bus moves the counter, so for a car the stage before and after are equal. Clearing
// hides the deactivators alone, while swapping also shows the activators. The level 4 and stage 5
// cases show that a match on stage or level alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Rules, CheckpointSwitching,
    ::testing::Values(SwitchCase{"BusSwaps", 1, 0, "Player", 1, true, true},
                      // Rules are judged on the advanced counter: the bus reaching stage 3 of level 6.
                      SwitchCase{"BusIntoLevel6Stage3", 6, 2, "Player", 3, true, true},
                      SwitchCase{"CarLevel6Stage3Clears", 6, 3, "MovingCar", 3, true, false},
                      SwitchCase{"CarLevel6Stage4Clears", 6, 4, "MovingCar", 4, true, false},
                      SwitchCase{"CarLevel6Stage8Swaps", 6, 8, "MovingCar", 8, true, true},
                      SwitchCase{"CarLevel5Stage10Swaps", 5, 10, "MovingCar", 10, true, true},
                      SwitchCase{"CarElsewhereDoesNothing", 6, 5, "MovingCar", 5, false, false},
                      SwitchCase{"CarLevel4Stage3DoesNothing", 4, 3, "MovingCar", 3, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The car goes first, while the barriers are still up, so they prove it had no effect.
TEST_F(PassengersFixture, BarrierTriggerClearsForTheBusOnlyAndStaysLive) {
    buildGuidance(1);
    touch(*barrierTrigger, collider("MovingCar"));
    for (GameObject* b : barriers) EXPECT_TRUE(b->activeSelf());
    engine::Collider& bus = collider("Player");
    touch(*barrierTrigger, bus);
    for (GameObject* b : barriers) EXPECT_FALSE(b->activeSelf());
    // The barriers are put back so that the second pass has something to hide, which shows that
    // the trigger did not switch itself off.
    showAll(barriers);
    touch(*barrierTrigger, bus);
    for (GameObject* b : barriers) EXPECT_FALSE(b->activeSelf());
}

}  // namespace
}  // namespace game::passtest

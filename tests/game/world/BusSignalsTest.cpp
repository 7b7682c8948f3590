// Indicators blinking on delayed calls, and the direction selector.
#include <memory>

#include "engine/input/ScriptedInput.h"
#include "game/world/BusControl.h"
#include "game/world/FR.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

using game::BusControl;
using game::FR;

// Checks the blinking turn indicators of BusControl and the direction selector FR in small scenes
// built by hand. buildBus stores a bus choice, makes four dark lamps and two buttons per side, and
// wires them to one BusControl, whose calls and flags the tests then drive. Blinking runs on
// delayed calls, so the tests step frames, twelve to 0.2 s, and read the scheduler's pending count
// to tell whether a chain has ended. buildBus appends to the lamp lists, so a test that builds
// repeatedly must clear them and reset the statics before each pass.
class BusSignals : public WorldFixture {
protected:
    // Four lamps per side, one per bus model, all dark; both on-buttons shown.
    void buildBus(int storedBus) {
        // Stored before the scene is built and started, because the tests expect busIndex to
        // reflect it as soon as this method returns.
        prefs().setInt(game::keys::Bus, storedBus);
        buildAndStart([this](Scene& s) {
            for (int i = 0; i < 4; ++i) {
                left.push_back(&make(s, "L" + std::to_string(i), {}, false));
                right.push_back(&make(s, "R" + std::to_string(i), {}, false));
            }
            leftOn = &make(s, "leftOn");
            leftOff = &make(s, "leftOff", {}, false);
            rightOn = &make(s, "rightOn");
            rightOff = &make(s, "rightOff", {}, false);
            bc = &make(s, "Signals").addComponent<BusControl>();
            bc->leftLight = left;
            bc->rightLight = right;
            bc->leftLightOnBtn = leftOn;
            bc->LeftLightOffBtn = leftOff;
            bc->RightLightOnBtn = rightOn;
            bc->RightLightOffBtn = rightOff;
        });
    }
    // Plain pointers to objects made in the scene; the position in each list is the bus model.
    std::vector<GameObject*> left, right;
    GameObject *leftOn{}, *leftOff{}, *rightOn{}, *rightOff{};
    BusControl* bc{};
};

// Member function pointers let one test body drive either side, and the left flag then selects the
// lamp and buttons each check reads.
struct Side {
    const char* name;
    void (BusControl::*on)();
    void (BusControl::*off)();
    bool left;
};
const Side kSides[] = {{"left", &BusControl::leftLightOn, &BusControl::leftLightOff, true},
                       {"right", &BusControl::rightLightOn, &BusControl::rightLightOff, false}};

TEST_F(BusSignals, IndicatorLitAtOnceDarkAfterPointTwoLitAgainAtPointFour) {
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.name);
        game::resetStatics();
        // Without clearing, index 0 would still name a lamp from the previous pass.
        left.clear();
        right.clear();
        buildBus(0);
        GameObject* lamp = side.left ? left[0] : right[0];
        (bc->*side.on)();
        EXPECT_TRUE(lamp->isLive());
        // Only this side's off-button is offered; the other side cannot be switched on.
        EXPECT_FALSE((side.left ? leftOn : rightOn)->isLive());
        EXPECT_TRUE((side.left ? leftOff : rightOff)->isLive());
        EXPECT_FALSE((side.left ? rightOn : leftOn)->isLive());
        EXPECT_EQ(bc->leftBool, side.left);
        EXPECT_EQ(bc->rightBool, !side.left);

        // Eleven frames are about 0.183 s and the twelfth reaches 0.2 s, so the two checks pin the
        // switch to a single frame.
        frames(11);
        EXPECT_TRUE(lamp->isLive()) << "still lit just before 0.2 s";
        frames(1);
        EXPECT_FALSE(lamp->isLive()) << "dark at 0.2 s";
        frames(11);
        EXPECT_FALSE(lamp->isLive());
        frames(1);
        EXPECT_TRUE(lamp->isLive()) << "lit again at 0.4 s";

        // Three frames into the lit phase no blink step is due, so the lamp going dark below can
        // only come from the off call.
        frames(3);
        (bc->*side.off)();
        EXPECT_FALSE(lamp->isLive()) << "off hides the lamp at once";
        EXPECT_TRUE(leftOn->isLive());
        EXPECT_TRUE(rightOn->isLive());
        EXPECT_FALSE((side.left ? leftOff : rightOff)->isLive());
        // The chain runs out at its next on-step, and the lamp never lights again.
        for (int i = 0; i < 60; ++i) {
            frames(1);
            ASSERT_FALSE(lamp->isLive()) << "frame " << i;
        }
        // A dark lamp alone would not prove this: an empty scheduler shows that the chain has
        // stopped rescheduling itself.
        EXPECT_EQ(engine.scheduler().pending(), 0u);
    }
}

// Switching off does not cancel a step that is already scheduled. The old step survives a quick
// off and on, finds the side on again and carries on beside the new chain.
TEST_F(BusSignals, OffOnBeforeThePendingStepLeavesTwoChainsOnOneLamp) {
    buildBus(0);
    bc->leftLightOn();
    frames(6);  // 0.1 s: the first chain's dark step is still pending
    bc->leftLightOff();
    bc->leftLightOn();
    EXPECT_EQ(engine.scheduler().pending(), 2u);
    // Both chains go on toggling the one lamp; neither lights another.
    int switches = 0;
    bool was = left[0]->isLive();
    for (int i = 0; i < 120; ++i) {
        frames(1);
        ASSERT_EQ(engine.scheduler().pending(), 2u) << "frame " << i;
        // The comma keeps both updates under the if, so was follows the lamp and each change
        // counts once.
        if (left[0]->isLive() != was) ++switches, was = !was;
        ASSERT_FALSE(left[1]->isLive());
    }
    // One change every 12 frames gives 10 in 120 frames, so a floor of 8 leaves slack for the
    // overlap of the two chains.
    EXPECT_GE(switches, 8);
    // One switch-off ends both.
    bc->leftLightOff();
    // On-steps of a chain lie 0.4 s apart, so half a second takes both chains past the step at
    // which they end.
    wait(0.5);
    EXPECT_EQ(engine.scheduler().pending(), 0u);
    EXPECT_FALSE(left[0]->isLive());
}

TEST_F(BusSignals, QAndEWorkTheIndicatorsAsTheButtonsDoAndNotWhileHeld) {
    auto in = std::make_unique<engine::ScriptedInput>();
    // The engine takes ownership of the input in the move below, so this pointer is kept to add
    // events afterwards.
    engine::ScriptedInput* script = in.get();
    engine.setInputBackend(std::move(in));
    buildBus(0);
    auto press = [&](engine::Key k) {
        // Down falls on the next frame and up on the one after, and both frames are run here, so
        // each press is complete before the following one begins.
        script->add(engine.time().frameCount + 1, "down", {engine::keyName(k)});
        script->add(engine.time().frameCount + 2, "up", {engine::keyName(k)});
        frames(2);
    };
    press(engine::Key::Q);
    EXPECT_TRUE(bc->leftBool);
    EXPECT_TRUE(leftOff->isLive()) << "the screen shows what the key did";
    EXPECT_FALSE(rightOn->isLive());
    press(engine::Key::E);  // straight across: left goes off first, its lamp dark
    EXPECT_FALSE(bc->leftBool);
    EXPECT_TRUE(bc->rightBool);
    EXPECT_FALSE(left[0]->isLive());
    EXPECT_TRUE(rightOff->isLive());
    EXPECT_FALSE(leftOn->isLive());
    // A second press of the same key switches its side off, which offers both on-buttons again.
    press(engine::Key::E);
    EXPECT_FALSE(bc->rightBool);
    EXPECT_TRUE(leftOn->isLive());
    EXPECT_TRUE(rightOn->isLive());

    engine.time().timeScale = 0.0;  // paused: the panel covers the buttons, the keys do nothing
    press(engine::Key::Q);
    EXPECT_FALSE(bc->leftBool);
}

TEST_F(BusSignals, StoredBusPicksTheLamp) {
    struct Case {
        int stored;
        int lamp;
    };
    // Out of range plays as bus 0 rather than indexing past the lamp list.
    for (Case c : {Case{2, 2}, Case{3, 3}, Case{9, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        game::resetStatics();
        left.clear();
        right.clear();
        buildBus(c.stored);
        EXPECT_EQ(bc->busIndex, c.lamp);
        bc->leftLightOn();
        // Exactly one lamp may light: a stored 9 gives busIndex 0, so left[0] is lit and the other
        // three stay dark.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(left[i]->isLive(), i == c.lamp) << i;
    }
}

TEST_F(BusSignals, ShortLampListNeitherBlinksNorCrashes) {
    buildBus(3);
    // Shortens the component's list after the start, so busIndex stays 3 while the list ends at
    // index 1. The fixture's own list keeps all four lamps for the check at the end.
    bc->leftLight.resize(2);
    bc->leftLightOn();
    wait(1.0);
    bc->leftLightOff();
    for (auto* l : left) EXPECT_FALSE(l->isLive());
}

TEST_F(BusSignals, DirectionSelectorShowsTheChosenControlAndTellsTheController) {
    GameObject *fwd{}, *rev{}, *fRed{}, *fBlack{}, *rBlack{}, *rRed{};
    FR* fr{};
    // The flag and the two controls start out showing reverse, so the forward state checked after
    // the build must come from the component's start.
    FR::forwardSelected = false;
    buildAndStart([&](Scene& s) {
        fwd = &make(s, "forward", {}, false);
        rev = &make(s, "reverse");
        fRed = &make(s, "forwardRed");
        fBlack = &make(s, "forwardBlack");
        rBlack = &make(s, "reverseBlack");
        rRed = &make(s, "reverseRed");
        fr = &make(s, "FR").addComponent<FR>();
        fr->forward = fwd;
        fr->reverse = rev;
        fr->forwardRed = fRed;
        fr->forwardBlack = fBlack;
        fr->reverseBlack = rBlack;
        fr->reverseRed = rRed;
    });
    EXPECT_TRUE(fwd->isLive());
    EXPECT_FALSE(rev->isLive());
    EXPECT_TRUE(FR::forwardSelected);

    struct Step {
        void (FR::*press)();
        bool forward;
    };
    // Alternating presses make every step a real change, and the last one leaves reverse selected
    // for the gas check.
    for (Step st : {Step{&FR::reverseMove, false}, Step{&FR::forwardMove, true}, Step{&FR::reverseMove, false}}) {
        (fr->*st.press)();
        SCOPED_TRACE(st.forward ? "forward" : "reverse");
        EXPECT_EQ(FR::forwardSelected, st.forward);
        EXPECT_EQ(fwd->isLive(), st.forward);
        EXPECT_EQ(rev->isLive(), !st.forward);
        // The chosen direction shows its red image and the other its black one: after reverseMove,
        // reverseRed and forwardBlack are live.
        EXPECT_EQ(fRed->isLive(), st.forward);
        EXPECT_EQ(fBlack->isLive(), !st.forward);
        EXPECT_EQ(rRed->isLive(), !st.forward);
        EXPECT_EQ(rBlack->isLive(), st.forward);
    }
    // Pressing the gas must leave the chosen direction alone, so reverse is still selected.
    fr->gasPressed();
    EXPECT_FALSE(FR::forwardSelected);
}

}  // namespace
}  // namespace world_test

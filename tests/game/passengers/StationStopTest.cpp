// Station stops end to end: contacts, door, walk, view hand-back, release and the win.
#include <glm/gtc/quaternion.hpp>

#include "PassengersFixture.h"
#include "game/passengers/Walker.h"
#include "game/play/LevelManager.h"
#include "game/world/CameraControl.h"

namespace game::passtest {
namespace {

// One row of the stop test. backFirst picks which contact lands first, and the three flags are
// what movePerson::isMove, dropMove::isBack and pickDrop::isPickDrop must read in the frame the
// door opens. At most one is true, and an Empty stop has none.
struct StopCase {
    const char* name;
    Kind kind;
    bool backFirst;
    bool isMove, isBack, isPickDrop;  // walk flags once the door has opened
};

class StopOfEachKind : public PassengersFixture, public ::testing::WithParamInterface<StopCase> {};

// Follows one stop along a single clock. The contacts open the door, the walk ends, the view comes
// back kHandBackSeconds after the walk's end, and the bus is released kStopSeconds after the
// opening. The last two delays count from different moments, so walkEnd and opened are kept apart.
TEST_P(StopOfEachKind, RunsFromBothContactsToReleaseAndNextStage) {
    const StopCase& c = GetParam();
    buildRoute({c.kind});
    Station& st = stations[0];
    // Delivers one correct contact, each marker to its own sensor, so that backFirst can swap the
    // order without a second copy of the test.
    auto contact = [&](bool back) {
        if (back) touch(*st.back, *backMarker);
        else touch(*st.front, *frontMarker);
    };

    // With one contact made, the two crossed touches supply every wrong pairing. Had either of
    // them counted, the pair would be complete and the bus would already be held after the next
    // frame.
    contact(c.backFirst);
    touch(*st.front, *backMarker);  // a marker in the other sensor counts for nothing
    touch(*st.back, *frontMarker);
    frames(1);
    ASSERT_FALSE(held());
    EXPECT_TRUE(st.ring->isLive());

    // The touch only latches a report. The stop itself happens in the frame that follows, which is
    // why the clock is read after frames(1).
    contact(!c.backFirst);
    frames(1);
    const double opened = now();
    ASSERT_TRUE(held());
    EXPECT_FALSE(st.ring->isLive());
    EXPECT_FALSE(st.direction->isLive());
    EXPECT_FALSE(doorBtn->activeSelf());
    EXPECT_TRUE(bus->getComponent<engine::Animator>()->isPlaying("openDoorBus1"));
    // Opening the door uses up both reports, so the next station starts its own pair from nothing.
    EXPECT_FALSE(stationFind::isFront || stationFind::isBack);
    EXPECT_EQ(movePerson::isMove, c.isMove);
    EXPECT_EQ(dropMove::isBack, c.isBack);
    EXPECT_EQ(pickDrop::isPickDrop, c.isPickDrop);
    // With nobody to watch, an Empty stop keeps the chase camera and never switches to the door
    // camera.
    const bool walks = c.kind != Kind::Empty;
    EXPECT_EQ(chase->activeSelf(), !walks);
    EXPECT_EQ(doorCams[0]->activeSelf(), walks);

    // A negative value means no walk took place, which makes the Empty case skip the whole
    // hand-back block below.
    double walkEnd = -1;
    switch (c.kind) {
        case Kind::Boarding:
        case Kind::Combined: {
            if (c.kind == Kind::Combined) {
                EXPECT_TRUE(st.dropFigure.root->activeSelf()) << "alighter shown at the door";
            }
            // Reaching the door point does not finish boarding. The passenger is aboard only once
            // the bus box touches the walker, and the test delivers that contact by hand after the
            // figure stands on the point.
            ASSERT_TRUE(runUntil([&] { return sameSpot(st.figure.root, doorPoints[0]); }));
            Component& boarder = c.kind == Kind::Boarding ? static_cast<Component&>(*st.boarder) : *st.pickWalker;
            touch(boarder, *busBox);
            walkEnd = now();
            EXPECT_FALSE(st.figure.root->activeSelf()) << "aboard";
            // The same bus contact fails the level while the door is still shut, as
            // WaitingPassengerTouched shows. During the walk it means boarding instead.
            EXPECT_FALSE(GameStart::failBool);
            // The boarding-only walker brings the chase camera back at once; the combined one waits.
            EXPECT_EQ(chase->activeSelf(), c.kind == Kind::Boarding);
            break;
        }
        case Kind::Alighting:
            // An alighting walk needs no contact. It ends by distance, as soon as the figure is
            // within kArriveUnits of the kerb.
            ASSERT_TRUE(runUntil([&] {
                return glm::distance(st.dropFigure.root->transform.position(), st.kerb->transform.position()) <=
                       dropMove::kArriveUnits;
            }));
            walkEnd = now();
            break;
        case Kind::Empty: break;
    }

    if (walkEnd >= 0) {
        // The hand-back is pinned to a single frame: one frame short of the delay the door camera
        // must still be on and the walk flag still up, and one frame later both must have changed.
        runTo(walkEnd + Walker::kHandBackSeconds - kFrame);
        EXPECT_TRUE(doorCams[0]->activeSelf());
        if (c.kind == Kind::Combined) {
            // Walking on beside the boarding one, it vanished on coming within 3 units of the kerb.
            EXPECT_FALSE(st.dropFigure.root->activeSelf());
            EXPECT_LE(glm::distance(st.dropFigure.root->transform.position(), st.kerb->transform.position()),
                      pickDrop::kArriveUnits);
        }
        EXPECT_TRUE(movePerson::isMove || dropMove::isBack || pickDrop::isPickDrop);
        // Lowered just before the hand-back frame, so finding it raised afterwards proves that the
        // hand-back itself raised it.
        CameraControl::cameraChanged = false;
        frames(1);
        EXPECT_TRUE(chase->activeSelf());
        EXPECT_FALSE(doorCams[0]->activeSelf());
        EXPECT_FALSE(movePerson::isMove || dropMove::isBack || pickDrop::isPickDrop);
        EXPECT_TRUE(CameraControl::cameraChanged);
        auto* cam = chase->getComponent<ChaseCamera>();
        EXPECT_FLOAT_EQ(cam->distance, 7.5f);
        EXPECT_FLOAT_EQ(cam->height, 4.0f);
        if (c.kind == Kind::Alighting) {
            EXPECT_TRUE(st.dropFigure.root->activeSelf()) << "stays where it stopped";
        }
    }

    // The release is bracketed the same way. One frame before kStopSeconds the bus is held on
    // stage 0, and on the next frame it is free with the index at 1.
    runTo(opened + openDoor::kStopSeconds - kFrame);
    EXPECT_TRUE(held());
    EXPECT_EQ(activeArrow::cubeIndex, 0);
    frames(1);
    EXPECT_FALSE(held());
    EXPECT_EQ(activeArrow::cubeIndex, 1);
    // The index moves in the release frame, but the stage objects swap one frame later, so the
    // check on them needs this extra step.
    frames(1);
    EXPECT_FALSE(st.stage->isLive());
    EXPECT_TRUE(trailing->isLive());
    EXPECT_TRUE(chase->activeSelf());
}

// After the name and kind, the booleans read backFirst, isMove, isBack, isPickDrop. Two rows start
// with the front contact and two with the back, so both orders are covered.
INSTANTIATE_TEST_SUITE_P(Kinds, StopOfEachKind,
                         ::testing::Values(StopCase{"Boarding", Kind::Boarding, false, true, false, false},
                                           StopCase{"Alighting", Kind::Alighting, true, false, true, false},
                                           StopCase{"Combined", Kind::Combined, false, false, false, true},
                                           StopCase{"Empty", Kind::Empty, true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassengersFixture, WalkStepWalksAtSpeedFacingTheDoorWithARealWalkCycle) {
    buildRoute({Kind::Boarding});
    arrive(0);
    GameObject* p = stations[0].figure.root;
    glm::vec3 p0 = p->transform.position();
    // Thirty frames are half a second, so at 2 units per second the figure should have covered 1
    // unit.
    frames(30);
    glm::vec3 p1 = p->transform.position();
    EXPECT_NEAR(glm::distance(p0, p1), kSpeed * 0.5f, 1e-3f);
    // The expected heading is taken from where the figure stands now, not from its start, since it
    // has to keep facing the door as it moves.
    glm::vec3 toDoor = doorPoints[0]->transform.position() - p1;
    EXPECT_NEAR(yawOf(p), glm::degrees(std::atan2(toDoor.x, toDoor.z)), 0.1f);
    EXPECT_NEAR(p->transform.up().y, 1.0f, 1e-5f) << "upright";

    auto* anim = p->getComponent<engine::Animator>();
    ASSERT_TRUE(anim->isPlaying(Walker::walkClip));
    // Half a second of walking should leave the clip near 0.5. A clip restarted on every step
    // would stay close to zero.
    EXPECT_GT(anim->clipTime(), 0.45) << "asked every step, the clip still runs on rather than restarting";
    // Pitch is the forward and back swing of a joint. Equal and opposite hip angles show the
    // stride, and a negative product of arm and leg angles shows that they swing opposite ways.
    float left = glm::degrees(glm::pitch(stations[0].figure.hipL->transform.localRotation.get()));
    float right = glm::degrees(glm::pitch(stations[0].figure.hipR->transform.localRotation.get()));
    EXPECT_GT(std::abs(left), 5.0f);
    EXPECT_NEAR(left, -right, 1e-3f) << "legs swing in opposition";
    float arm = glm::degrees(glm::pitch(stations[0].figure.shoulderL->transform.localRotation.get()));
    EXPECT_LT(arm * left, 0.0f) << "an arm swings against its leg";
}

struct BusCase {
    int busKey;
    const char* clip;
    int door;  // door point and door camera used
    float distance;
};

class BusModels : public PassengersFixture, public ::testing::WithParamInterface<BusCase> {};

// The stored bus index selects the clip, the door point, the door camera and the follow distance
// together. They are checked in one run because a mismatch would send the passenger to one door
// while the camera watches another.
TEST_P(BusModels, DoorClipDoorPointCameraAndFollowDistanceFollowTheBus) {
    const BusCase& c = GetParam();
    buildRoute({Kind::Boarding}, {.busKey = c.busKey});
    arrive(0);
    auto* anim = bus->getComponent<engine::Animator>();
    EXPECT_TRUE(anim->isPlaying(c.clip));
    // Checks every door camera, so that a second one left on beside the right one is also caught.
    for (int i = 0; i < keys::kBusCount; ++i) EXPECT_EQ(doorCams[i]->activeSelf(), i == c.door) << i;
    frames(60);
    EXPECT_NEAR(yawOf(doorLeaf), 90.0f, 0.5f) << "the door has swung open and stays open";

    Station& st = stations[0];
    ASSERT_TRUE(runUntil([&] { return sameSpot(st.figure.root, doorPoints[c.door]); }));
    touch(*st.boarder, *busBox);
    seconds(Walker::kHandBackSeconds);
    EXPECT_FALSE(doorCams[c.door]->activeSelf());
    EXPECT_FLOAT_EQ(chase->getComponent<ChaseCamera>()->distance, c.distance);
    EXPECT_FLOAT_EQ(chase->getComponent<ChaseCamera>()->height, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Index, BusModels,
                         ::testing::Values(BusCase{0, "openDoorBus1", 0, 7.5f}, BusCase{1, "openDoorBus2", 1, 10.0f},
                                           BusCase{3, "openDoorBus4", 3, 10.0f},
                                           // A stored index out of range plays as bus 0, as the level shows it.
                                           BusCase{9, "openDoorBus1", 0, 7.5f}, BusCase{-1, "openDoorBus1", 0, 7.5f}));

// The two contacts need not be close in time: a front report made three seconds earlier still
// pairs with the back one.
TEST_F(PassengersFixture, ContactsLatchUntilTheOtherArrives) {
    buildRoute({Kind::Boarding});
    touch(*stations[0].front, *frontMarker);
    seconds(3.0);
    EXPECT_FALSE(held());
    EXPECT_TRUE(stationFind::isFront);
    touch(*stations[0].back, *backMarker);
    frames(1);
    EXPECT_TRUE(held());
    EXPECT_TRUE(movePerson::isMove);
}

TEST_F(PassengersFixture, BothContactsInOneFrameMakeOneStopAcrossLiveStations) {
    buildRoute({Kind::Empty});
    // A second live sensor component sits on the same stage, so two of them see the completed pair
    // in the same frame. If each opened the door, the two releases would take the index to 2.
    scene().create("SecondStop", stations[0].stage).addComponent<stationFind>();
    frames(1);
    arrive(0);
    EXPECT_TRUE(held());
    // The extra three seconds leave room for a second release to show itself before the index is
    // read.
    seconds(openDoor::kStopSeconds + 3.0);
    EXPECT_EQ(activeArrow::cubeIndex, 1) << "one door opening, one release";
    EXPECT_FALSE(held());
}

// The front report is latched at station 0 and the route is then advanced by hand. If it survived,
// the single back contact at station 1 would complete a pair and hold the bus.
TEST_F(PassengersFixture, ReportsLatchedAtAnEarlierStageAreClearedByTheNextStation) {
    buildRoute({Kind::Empty, Kind::Boarding});
    touch(*stations[0].front, *frontMarker);
    activeArrow::cubeIndex = 1;
    activeArrow::cubeChanged = true;
    frames(2);
    ASSERT_TRUE(stations[1].stage->isLive());
    touch(*stations[1].back, *backMarker);
    frames(1);
    EXPECT_FALSE(held()) << "a half contact from the last station must not stop the bus here";
}

TEST_F(PassengersFixture, StopWithoutRingMarkerStillServesTheStation) {
    buildRoute({Kind::Boarding}, {.withRing = false});
    arrive(0);
    EXPECT_TRUE(held());
    EXPECT_TRUE(movePerson::isMove);
    seconds(openDoor::kStopSeconds);
    EXPECT_FALSE(held());
    EXPECT_EQ(activeArrow::cubeIndex, 1);
}

// The win comes from the walker during the walk, and it replaces the usual ending: no hand-back,
// no release and no stage advance.
TEST_F(PassengersFixture, FinalAlightingStopWinsThroughTheLevelController) {
    prefs().setInt(keys::Coins, 30);
    buildRoute({Kind::Alighting}, {.lastWins = true});
    Station& st = stations[0];
    arrive(0);
    const double opened = now();
    ASSERT_TRUE(runUntil([] { return GameStart::winBool; }));
    const double won = now();
    // The walker raises winBool, and one more frame lets the level controller act on it. Coins
    // then go from 30 to 150, a reward of 120.
    frames(1);
    EXPECT_TRUE(held());
    EXPECT_EQ(prefs().getInt(keys::level(1)), 1);
    EXPECT_EQ(prefs().getInt(keys::Coins), 150);
    EXPECT_TRUE(dropMove::isBack) << "no hand-back at the final station";

    // Measured just after the win, so a smaller distance later proves the figure did not stop
    // where it won.
    float before = glm::distance(st.dropFigure.root->transform.position(), st.kerb->transform.position());
    runTo(opened + openDoor::kStopSeconds - kFrame);
    EXPECT_LT(glm::distance(st.dropFigure.root->transform.position(), st.kerb->transform.position()), before)
        << "walks on toward the kerb";
    EXPECT_FALSE(chase->activeSelf()) << "the door camera stays on";
    // This is the frame in which an ordinary stop would let the bus go.
    frames(1);
    EXPECT_TRUE(held()) << "release skipped after the win";
    EXPECT_EQ(activeArrow::cubeIndex, 0) << "the route stays on the stop that won";
    frames(1);
    EXPECT_TRUE(st.stage->isLive()) << "its walker keeps the win raised";

    runTo(won + 4.0 + kFrame);
    EXPECT_TRUE(LevelManager::isComplete);
}

// The kerb is so near the door that the walk counts as ended from the start, so the hand-back
// delay runs from the opening.
TEST_F(PassengersFixture, DestinationWithinTenOfTheDoorHandsBackOnce) {
    buildRoute({Kind::Alighting}, {.dropDistance = 8.0f});
    Station& st = stations[0];
    arrive(0);
    const double opened = now();
    runTo(opened + Walker::kHandBackSeconds - kFrame);
    EXPECT_TRUE(dropMove::isBack);
    frames(1);
    EXPECT_FALSE(dropMove::isBack);
    // The figure keeps walking through the delay, covering 2 units per second from the 8 it began
    // with. One frame of walking is about 0.033 units, so the tolerance allows for one frame
    // either way.
    EXPECT_NEAR(glm::distance(st.dropFigure.root->transform.position(), st.kerb->transform.position()),
                8.0f - kSpeed * Walker::kHandBackSeconds, 0.05f)
        << "the walk ends wherever the passenger then stands";
    // The player may pick another view straight away: nothing snaps it back.
    CameraControl::cameraChanged = false;
    // A hand-back repeated on later frames would raise the flag again within this second.
    seconds(1.0);
    EXPECT_FALSE(CameraControl::cameraChanged);
    EXPECT_TRUE(chase->activeSelf());
}

// alightingWalker matters only for a Combined stop, which has two walkers. A Boarding stop has
// just the one.
struct TouchCase {
    const char* name;
    Kind kind;
    bool alightingWalker;
    const char* tag;
    bool fails;
};

class WaitingPassengerTouched : public PassengersFixture, public ::testing::WithParamInterface<TouchCase> {};

// arrive is never called, so the door is shut and the passenger is still waiting. Only then does a
// touch from the bus body fail the level, and the figure stays visible whatever touches it.
TEST_P(WaitingPassengerTouched, FailsOnlyForTheBusBodyOnABoardingWalker) {
    const TouchCase& c = GetParam();
    buildRoute({c.kind});
    Station& st = stations[0];
    Component* walker = c.kind == Kind::Boarding ? static_cast<Component*>(st.boarder)
                        : c.alightingWalker      ? st.dropWalker
                                                 : st.pickWalker;
    touch(*walker, collider(c.tag));
    EXPECT_EQ(GameStart::failBool, c.fails);
    EXPECT_TRUE(walker->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitingPassengerTouched,
                         ::testing::Values(TouchCase{"BoarderRunInto", Kind::Boarding, false, "Player", true},
                                           TouchCase{"CombinedBoarderRunInto", Kind::Combined, false, "Player", true},
                                           TouchCase{"DropPersonExempt", Kind::Combined, true, "Player", false},
                                           TouchCase{"TrafficIgnored", Kind::Boarding, false, "MovingCar", false},
                                           TouchCase{"BusMarkerIsNotTheBody", Kind::Boarding, false, "FrontCube",
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bus box ends the walk only through the boarding walker. Had this touch counted as boarding,
// the view would have come back and the flag dropped half a second before the checks.
TEST_F(PassengersFixture, DropPersonTouchedDuringTheWalkNeitherEndsItNorFails) {
    buildRoute({Kind::Combined});
    arrive(0);
    touch(*stations[0].dropWalker, *busBox);
    seconds(Walker::kHandBackSeconds + 0.5);
    EXPECT_TRUE(pickDrop::isPickDrop);
    EXPECT_FALSE(GameStart::failBool);
    EXPECT_TRUE(stations[0].dropWalker->gameObject().activeSelf());
    EXPECT_FALSE(chase->activeSelf());
}

}  // namespace
}  // namespace game::passtest

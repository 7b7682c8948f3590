// The drivable bus: handling of the four models, holding, control modes and input sources,
// the steering wheel, the brake-light rule and the chase camera's heading.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "game/world/FR.h"
#include "engine/input/ScriptedInput.h"
#include "game/frontend/LoadLevel.h"
#include "game/vehicle/BusBody.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/vehicle/SteeringWheel.h"
#include "game/vehicle/VehicleController.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/vehicle/breakLights.h"

namespace {

using namespace engine;
using game::VehicleController;
using Mode = VehicleController::ControlMode;

// In km/h, to match what speedKmh returns.
constexpr float kCitySpeed = 50.0f;

// Places a button by its top left corner and size in screen units, with y growing downwards. The
// Right button at {160, 560} with size {120, 120} covers x 160 to 280 and y 560 to 680; the
// pointer positions in the tests depend on these numbers.
GameObject& uiButton(Scene& s, const char* name, GameObject* parent, glm::vec2 topLeft, glm::vec2 size) {
    GameObject& g = s.create(name, parent);
    RectTransform::place(g.addComponent<RectTransform>(), {0, 0}, topLeft, size);
    g.addComponent<UIImage>();
    g.addComponent<UIButton>();
    return g;
}

// Flat ground, one bus of the given model, its on-screen controls, brake halos and chase camera.
class DrivingTest : public testing_support::SceneFixture {
protected:
    // The scene owns these objects and drivingScene fills in the pointers. They are null before
    // the first call, and a second call replaces them all.
    GameObject* bus = nullptr;
    VehicleController* vc = nullptr;
    game::SteeringWheel* wheel = nullptr;
    game::ChaseCamera* chase = nullptr;
    game::breakLights* halos = nullptr;
    game::GameStart* level = nullptr;
    ScriptedInput* script = nullptr;

    // `early` scripts what the devices report from the level's first frame on.
    void drivingScene(int busIndex = 1, std::function<void(ScriptedInput&)> early = {},
                      const VehicleController::Box* drawn = nullptr) {
        auto in = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before the engine gets ownership, so that tests can go on
        // adding commands.
        script = in.get();
        // Has to run before the frames at the end of this method, or commands for the level's
        // first frame would come too late.
        if (early) early(*script);
        engine.setInputBackend(std::move(in));
        build([&, busIndex, drawn](Scene& s) {
            GameObject& ground = s.create("Ground");
            ground.addComponent<BoxCollider>().size = {2000, 0.2f, 2000};
            // Half the ground's thickness down, so its top is at y = 0. The height checks on the
            // bus rely on that.
            ground.transform.localPosition = {0, -0.1f, 0};
            bus = &s.create("Bus");
            bus->tag = "Player";
            vc = &VehicleController::equip(*bus, busIndex, drawn);
            GameObject& lights = s.create("Lights", bus);
            halos = &lights.addComponent<game::breakLights>();
            // The brake-light rule drives two halos. The third is there to show that it stays
            // dark.
            for (int i = 0; i < 3; ++i) halos->halolights.push_back(&s.create("Halo", bus));

            GameObject& canvas = s.create("Canvas");
            RectTransform::stretch(canvas.addComponent<RectTransform>());
            GameObject& steer = s.create("Steer", &canvas);
            RectTransform::stretch(steer.addComponent<RectTransform>());
            vc->steerButtons = &steer;
            vc->leftButton = uiButton(s, "Left", &steer, {20, 560}, {120, 120}).getComponent<UIButton>();
            vc->rightButton = uiButton(s, "Right", &steer, {160, 560}, {120, 120}).getComponent<UIButton>();
            vc->gasButton = uiButton(s, "Gas", &canvas, {1140, 520}, {120, 180}).getComponent<UIButton>();
            GameObject& w = uiButton(s, "Wheel", &canvas, {500, 200}, {200, 200});  // centre (600, 300)
            wheel = &w.addComponent<game::SteeringWheel>();
            vc->steeringWheel = wheel;

            GameObject& cam = s.create("MainCamera");
            chase = &cam.addComponent<game::ChaseCamera>();
            chase->target = bus;
            // A level controller that never runs: only its bus index is read here.
            level = &s.create("Level").addComponent<game::GameStart>();
            // Disabled before the first frame, so it never runs its own level logic in these
            // tests.
            level->enabled = false;
        });
        // Tilt read as it comes, so these tests see the raw steering rules.
        game::chooseTiltDeadZone(prefs(), 0.0f);
        frames(30);  // settle on the suspension
    }
    // Input on the next frame (scripted input is keyed by frame number).
    void next(const std::string& cmd, std::vector<std::string> args) {
        // Keyed to the coming frame, so it takes effect in the next call to frames. Two commands
        // added without a frame between them land on the same frame.
        script->add(engine.time().frameCount + 1, cmd, std::move(args));
    }
    // Unlike next, this sets the key at once and it stays down until the test releases it.
    void key(Key k, bool down) { engine.input().setKey(k, down); }
    float speed() const { return vc->speedKmh(); }
    glm::vec3 pos() const { return bus->transform.position(); }
    // Seconds of full throttle until the speed reaches `kmh` (or the limit passes).
    double accelerateTo(float kmh, double limit = 15.0) {
        key(Key::Up, true);
        double t = 0;
        // The limit keeps a bus that can't reach the speed from looping for good. The time
        // returned is then about 15 seconds, which a caller can test against.
        while (speed() < kmh && t < limit) {
            frames(1);
            t += 1.0 / 60.0;
        }
        // Only the gas is let go; the bus is still rolling at about the requested speed when this
        // returns.
        key(Key::Up, false);
        return t;
    }
};

// ---------------------------------------------------------------- handling of the four models

// A solid body fitted to a drawn shape of another size turns and speeds up exactly as the
// model's own body would: the handling is the model's, whatever is drawn.
TEST_F(DrivingTest, ADrawnBodyOfAnotherSizeKeepsTheHandling) {
    const VehicleController::Box shorter{{2.2f, 2.45f, 7.0f}, {0.0f, 1.53f, 0.0f}};
    glm::vec3 where[2], facing[2];
    for (int i = 0; i < 2; ++i) {
        // Each round builds a new scene with the same inputs. The first passes no drawn box and so
        // gives the model's own body as the reference.
        drivingScene(0, {}, i == 0 ? nullptr : &shorter);
        key(Key::Up, true);
        key(Key::Right, true);
        frames(180);
        where[i] = pos();
        facing[i] = bus->transform.forward();
        key(Key::Up, false);
        key(Key::Right, false);
    }
    // After three seconds of gas and full right, the two runs may differ by 5 cm and half a
    // degree.
    EXPECT_LT(glm::distance(where[0], where[1]), 0.05f);
    EXPECT_GT(glm::dot(facing[0], facing[1]), std::cos(glm::radians(0.5f)));
    // Two buses that stood still would also agree, so the comparison counts only if the first one
    // got somewhere.
    ASSERT_GT(glm::length(where[0]), 5.0f) << "the bus never moved";
}

class BusModelTest : public DrivingTest, public ::testing::WithParamInterface<int> {};

TEST_P(BusModelTest, ReachesCitySpeedInAFewSecondsAndStopsWithinTwoLengths) {
    drivingScene(GetParam());
    const game::BusModel& m = vc->model();
    double t = accelerateTo(kCitySpeed);
    // From rest to 50 km/h, or 13.9 m/s, these limits mean an average of roughly 2 to 7 m/s².
    EXPECT_LT(t, 7.0) << "too sluggish";
    EXPECT_GT(t, 2.0) << "too lively for a bus";
    glm::vec3 from = pos();
    key(Key::Down, true);
    int n = 0;
    // Stops just above zero on purpose: holding the brake key at a standstill makes the bus
    // reverse, which would spoil the distance. The frame count ends the loop after 10 seconds.
    while (speed() > 0.2f && n < 600) {
        frames(1);
        ++n;
    }
    key(Key::Down, false);
    float distance = glm::length(pos() - from);
    EXPECT_LE(distance, 2.0f * m.length);
    EXPECT_GE(distance, 0.5f * m.length) << "a bus cannot stop on the spot";
    // One more second with no key down, to catch a bus that creeps on or rolls back.
    frames(60);
    EXPECT_NEAR(glm::length(pos() - from), distance, 0.3f) << "it stays stopped once the brake is let go";
}

TEST_P(BusModelTest, FullLockAtCitySpeedNeitherRollsNorLeavesTheRoad) {
    drivingScene(GetParam());
    accelerateTo(kCitySpeed);
    key(Key::Up, true);
    key(Key::Right, true);
    float lowestUp = 1.0f;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        // The height of the bus's up vector is the cosine of its lean. Keeping the lowest value
        // over five seconds catches a brief tip as well; 0.97 allows about 14 degrees.
        lowestUp = std::min(lowestUp, bus->transform.up().y);
    }
    EXPECT_GT(lowestUp, 0.97f);
    EXPECT_EQ(bus->getComponent<RaycastVehicle>()->groundedWheels(), 4);
    // The road surface is at y = 0, so a bus that sank or took off would show here.
    EXPECT_LT(std::abs(pos().y), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Platform, BusModelTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Bus" + std::to_string(info.param); });

TEST_F(DrivingTest, BiggerBusesAreHeavierLongerAndSlowerToPickUp) {
    for (int i = 1; i < 4; ++i) {
        const auto& small = game::BusModel::forIndex(i - 1);
        const auto& big = game::BusModel::forIndex(i);
        EXPECT_GT(big.mass, small.mass);
        EXPECT_GT(big.length, small.length);
        EXPECT_LT(big.acceleration, small.acceleration);
    }
    // Comparing addresses shows that the very same entry is returned. An index past the end falls
    // back to the first model and doesn't wrap round, since 7 modulo 4 would be 3.
    EXPECT_EQ(&game::BusModel::forIndex(7), &game::BusModel::forIndex(0));
}

struct TurnCase {
    Key key;
    float side;  // +1: the bus ends up to the driver's right
};
class TurnTest : public DrivingTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TurnsTheWayTheDriverSteers) {
    drivingScene();
    accelerateTo(30.0f);
    glm::vec3 start = pos();
    glm::vec3 ahead = bus->transform.forward();
    // Forward cross up is the driver's right: for a bus facing +z that is -x.
    glm::vec3 driversRight = glm::cross(ahead, glm::vec3(0, 1, 0));
    key(Key::Up, true);
    key(GetParam().key, true);
    frames(90);
    float sideways = glm::dot(pos() - start, driversRight);
    // Multiplying by the side lets one check serve both directions: 4 metres to the left is -4 *
    // -1 = 4.
    EXPECT_GT(sideways * GetParam().side, 3.0f);
    // The cross product of the old and new headings has the sine of the turn as its height, and
    // the downward vector makes a right turn positive. More than 0.3 means over about 17 degrees.
    EXPECT_GT(glm::dot(glm::cross(ahead, bus->transform.forward()), glm::vec3(0, -1, 0)) * GetParam().side, 0.3f)
        << "the heading has swung that way too";
}

INSTANTIATE_TEST_SUITE_P(Platform, TurnTest,
                         ::testing::Values(TurnCase{Key::Right, 1.0f}, TurnCase{Key::D, 1.0f},
                                           TurnCase{Key::Left, -1.0f}, TurnCase{Key::A, -1.0f}),
                         [](const auto& info) { return std::string(keyName(info.param.key)); });

TEST_F(DrivingTest, ABusHeldAtSpeedStopsWithinOneStepAndStaysPut) {
    drivingScene();
    accelerateTo(kCitySpeed);
    key(Key::Up, true);  // the driver keeps the gas down throughout
    // Holding must win over the gas, which stays pressed, and has one frame to do it.
    game::holdBus(bus, true);
    frames(1);
    glm::vec3 held = pos();
    auto* rb = bus->getComponent<Rigidbody>();
    // Compared exactly, since a hold sets the velocity to zero rather than braking down to it. The
    // position two seconds later must be exactly the same too.
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(speed(), 0.0f);
    frames(120);
    EXPECT_EQ(pos(), held);
    game::holdBus(bus, false);
    frames(60);
    EXPECT_GT(glm::length(pos() - held), 0.5f) << "released, it drives on";
    // The bus had 50 km/h when it was held. A speed below 25 one second after release shows that
    // the old speed wasn't stored and given back.
    EXPECT_LT(speed(), 25.0f) << "from rest, not from the speed it had";
}

TEST_F(DrivingTest, ReverseDirectionBacksUpAndDesktopBrakeAtAStandstillReverses) {
    drivingScene();
    // The on-screen direction selector is what picks the direction.
    auto& selector = scene().create("Selector").addComponent<game::FR>();
    frames(1);
    selector.reverseMove();
    // No frame runs in between, so the selector changes the direction at once.
    EXPECT_FALSE(vc->forwardSelected());
    key(Key::Up, true);
    frames(120);
    key(Key::Up, false);
    EXPECT_LT(speed(), -5.0f);
    // Speed is negative in reverse, and the limit allows 1 km/h over the model's top reverse
    // speed.
    EXPECT_GT(speed(), -vc->model().reverseTopSpeedKmh - 1.0f);
    // Forward again, the keyboard's brake stops the bus, and held on it backs the bus up.
    selector.forwardMove();
    // The bus is still rolling backwards here, so the same key first has to stop it and then, at
    // rest, start it backwards again.
    key(Key::Down, true);
    bool stopped = false;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        // Remembers that the bus was at rest at some point, because by the end of the four seconds
        // it is moving again.
        stopped = stopped || std::abs(speed()) < 0.5f;
    }
    EXPECT_TRUE(stopped);
    EXPECT_LT(speed(), -3.0f);
}

// ---------------------------------------------------------------- control mode and sources

struct ModeCase {
    const char* name;
    // The saved values for each control; only exactly 1 selects one. The field current is the mode
    // already in use, which is the result when none of them holds 1.
    int wheel, tilt, btn;
    double timeScale;
    bool fail, complete, win;
    Mode current, expected;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeTable : public testing_support::SceneFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTable, PicksTheFirstKeyThatHoldsOne) {
    const ModeCase& c = GetParam();
    prefs().setInt(game::keys::Wheel, c.wheel);
    prefs().setInt(game::keys::Tilt, c.tilt);
    prefs().setInt(game::keys::Btn, c.btn);
    // These flags are static and outlast a test, so each case sets all three, including the false
    // ones.
    game::LevelManager::isFail = c.fail;
    game::LevelManager::isComplete = c.complete;
    game::LevelManager::winBool = c.win;
    EXPECT_EQ(VehicleController::pickMode(prefs(), c.timeScale, c.current), c.expected);
}

// Wheel counts only while time runs and no end flag is set. When it is saved but doesn't count,
// the result is Tilt, even if Tilt is not saved and Btn is, as in WheelAfterFailIsTilt. Any time
// scale above zero in the table, such as 0.25, counts as running.
INSTANTIATE_TEST_SUITE_P(
    Platform, ModeTable,
    ::testing::Values(ModeCase{"WheelWhilePlaying", 1, 0, 0, 1, false, false, false, Mode::Buttons, Mode::Wheel},
                      ModeCase{"WheelBeatsTiltAndBtn", 1, 1, 1, 1, false, false, false, Mode::Buttons, Mode::Wheel},
                      ModeCase{"WheelPausedFallsBackToTilt", 1, 0, 0, 0, false, false, false, Mode::Wheel, Mode::Tilt},
                      ModeCase{"WheelAfterFailIsTilt", 1, 0, 1, 1, true, false, false, Mode::Wheel, Mode::Tilt},
                      ModeCase{"WheelAfterCompleteIsTilt", 1, 0, 0, 1, false, true, false, Mode::Wheel, Mode::Tilt},
                      ModeCase{"WheelAfterWinIsTilt", 1, 0, 0, 1, false, false, true, Mode::Wheel, Mode::Tilt},
                      ModeCase{"SlowMotionStillCountsAsPlaying", 1, 0, 0, 0.25, false, false, false, Mode::Tilt,
                               Mode::Wheel},
                      // The menu stores "Btn" = 1 at every start without clearing "Tilt": tilt wins.
                      ModeCase{"TiltBeatsBtn", 0, 1, 1, 1, false, false, false, Mode::Buttons, Mode::Tilt},
                      ModeCase{"TiltIgnoresTheFlags", 0, 1, 0, 0, true, true, true, Mode::Buttons, Mode::Tilt},
                      ModeCase{"Btn", 0, 0, 1, 1, false, false, false, Mode::Tilt, Mode::Buttons},
                      ModeCase{"NoneKeepsWheel", 0, 0, 0, 1, false, false, false, Mode::Wheel, Mode::Wheel},
                      ModeCase{"NoneKeepsTilt", 0, 0, 0, 1, true, false, false, Mode::Tilt, Mode::Tilt},
                      ModeCase{"OtherValuesAreNotOne", 2, -1, 0, 1, false, false, false, Mode::Buttons, Mode::Buttons}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrivingTest, EachModeShowsItsOwnControlsAndSteersFromThem) {
    drivingScene();
    prefs().setInt(game::keys::Btn, 1);
    frames(1);
    EXPECT_EQ(vc->controlMode, Mode::Buttons);
    EXPECT_TRUE(vc->steerButtons->isLive());
    EXPECT_FALSE(wheel->gameObject().isLive());
    next("pointer", {"down", "200", "620"});  // the right button
    // Button steering builds up over time, so a full second passes before the value is compared
    // with the full 1.0, and again before it is back at 0.
    frames(60);
    EXPECT_FLOAT_EQ(vc->steerInput, 1.0f);
    next("pointer", {"up", "200", "620"});
    frames(60);
    EXPECT_FLOAT_EQ(vc->steerInput, 0.0f);

    // Btn is still 1 from above, so this also shows tilt taking over from it.
    prefs().setInt(game::keys::Tilt, 1);
    next("tilt", {"-0.4"});
    frames(2);
    EXPECT_EQ(vc->controlMode, Mode::Tilt);
    EXPECT_FALSE(vc->steerButtons->isLive());
    // Passed on unchanged because the scene set the dead zone to 0.
    EXPECT_FLOAT_EQ(vc->steerInput, -0.4f);

    prefs().setInt(game::keys::Wheel, 1);
    frames(1);
    EXPECT_EQ(vc->controlMode, Mode::Wheel);
    EXPECT_TRUE(wheel->gameObject().isLive());
    // Drag a quarter turn clockwise around the wheel's centre (600, 300).
    next("pointer", {"down", "700", "300"});
    frames(1);
    // The drag goes round a circle of radius 100 in two steps of 45 degrees: from (100, 0) off the
    // centre to (71, 71) and then (0, 100). With y growing downwards that is clockwise.
    next("pointer", {"move", "671", "371"});
    frames(1);
    next("pointer", {"move", "600", "400"});
    frames(2);
    EXPECT_NEAR(wheel->angle(), 90.0f, 1.0f);
    // Steering is the wheel's angle as a share of its largest one.
    EXPECT_NEAR(vc->steerInput, 90.0f / wheel->maxAngle, 0.01f);

    // The level has failed: the wheel no longer counts and tilt steers again.
    game::LevelManager::isFail = true;
    frames(2);
    EXPECT_EQ(vc->controlMode, Mode::Tilt);
    // The last scripted tilt still holds, so the value returns with no new reading.
    EXPECT_FLOAT_EQ(vc->steerInput, -0.4f);
}

TEST_F(DrivingTest, KeyboardAndGamepadDriveWhateverTheMode) {
    drivingScene();
    prefs().setInt(game::keys::Tilt, 1);
    next("tilt", {"0.5"});
    frames(2);
    // The tilt stays at 0.5 while the stick reports, so both sources compete for the same value.
    next("steer", {"-0.7"});
    frames(2);
    EXPECT_FLOAT_EQ(vc->steerInput, -0.7f) << "a gamepad stick beats the tilt";
    key(Key::Right, true);
    frames(60);
    EXPECT_FLOAT_EQ(vc->steerInput, 1.0f) << "and keys beat both";
    key(Key::Right, false);
    key(Key::W, true);
    key(Key::Space, true);
    frames(2);
    // Gas and handbrake are at full value within two frames, while steering by key is given a
    // second to build up.
    EXPECT_EQ(vc->throttleInput, 1.0f);
    EXPECT_EQ(vc->handbrakeInput, 1.0f);
}

TEST_F(DrivingTest, WheelPictureFollowsTheLoaderFlagButTouchWorksWithoutIt) {
    drivingScene();
    prefs().setInt(game::keys::Wheel, 1);
    game::LoadLevel::isGuiwheelShow = false;
    frames(2);
    auto* picture = wheel->gameObject().getComponent<UIImage>();
    // Only the picture is switched off. The object stays live, which is why the drag below still
    // turns it.
    EXPECT_FALSE(picture->enabled);
    // From the top of the wheel to its right side, a quarter turn clockwise in one step.
    next("pointer", {"down", "600", "200"});
    frames(1);
    next("pointer", {"move", "700", "300"});
    frames(2);
    EXPECT_NEAR(wheel->angle(), 90.0f, 1.0f);
    EXPECT_GT(vc->steerInput, 0.0f);
    game::LoadLevel::isGuiwheelShow = true;
    frames(1);
    EXPECT_TRUE(picture->enabled);
    next("pointer", {"up", "700", "300"});
    frames(60);
    // Compared exactly with 0, so the spring must end on the centre and not just approach it.
    EXPECT_EQ(wheel->angle(), 0.0f) << "let go, it springs back to centre";
}

// ---------------------------------------------------------------- brake lights

TEST_F(DrivingTest, HandbrakeLightsTheTwoHalosAndReleaseLeavesThemLitForATenth) {
    drivingScene();
    auto lit = [&](int i) { return halos->halolights[i]->activeSelf(); };
    EXPECT_FALSE(lit(0));
    EXPECT_FALSE(lit(2));
    key(Key::Space, true);
    frames(1);
    EXPECT_TRUE(lit(0));
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2)) << "only the first two halos belong to the rule";
    key(Key::Space, false);
    // Half way through the tenth of a second the halos are still lit. The next wait brings the
    // total to 0.15 seconds, which is past it.
    seconds(0.05);
    EXPECT_TRUE(lit(0));
    seconds(0.1);
    EXPECT_FALSE(lit(0));
    EXPECT_FALSE(lit(1));
}

TEST_F(DrivingTest, BrakeLightRuleWithoutHalosPublishedDoesNothing) {
    drivingScene();
    // The rule reaches the halos through this static pointer. With it null, pressing and releasing
    // the handbrake must neither crash nor light the halos in the scene.
    game::breakLights::instance = nullptr;
    key(Key::Space, true);
    frames(3);
    key(Key::Space, false);
    frames(10);
    EXPECT_FALSE(halos->halolights[0]->activeSelf());
}

// ---------------------------------------------------------------- chase camera

struct HeadingCase {
    int busIndex;
    float offset;
};
class HeadingTest : public DrivingTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingTest, SwingsToTheBusYawWithBusZeroOffset) {
    drivingScene();
    // As the level controller sets it for the chosen bus (tests/scenarios check the level does).
    chase->headingTrim = GetParam().busIndex == 0 ? game::ChaseCamera::kBusZeroHeadingTrim : 0.0f;
    bus->transform.setEulerAngles({0, 40, 0});
    // The camera swings round gradually, so it gets four seconds to come within 0.02 degrees.
    frames(240);
    // Yaw is measured from +z towards +x. It is read back from the bus instead of taken as 40,
    // since the physics may have turned it slightly in the meantime.
    float yaw = glm::degrees(std::atan2(bus->transform.forward().x, bus->transform.forward().z));
    EXPECT_NEAR(chase->heading(), yaw + GetParam().offset, 0.02f);
    glm::vec3 toCam = chase->gameObject().transform.position() - pos();
    // Distance is measured on the ground plane and height separately, matching the camera's two
    // settings.
    EXPECT_NEAR(glm::length(glm::vec2(toCam.x, toCam.z)), chase->distance, 0.05f);
    EXPECT_NEAR(toCam.y, chase->height, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Platform, HeadingTest,
                         ::testing::Values(HeadingCase{0, -1.3f}, HeadingCase{1, 0.0f}, HeadingCase{3, 0.0f}),
                         [](const auto& info) { return "Bus" + std::to_string(info.param.busIndex); });

// The same second of game time in uneven frames ends with the camera where even frames put it.
TEST(ChaseCameraTiming, UnevenFramesGiveTheSamePath) {
    auto run = [](bool even) {
        // Both runs happen inside one test, so the static state must be cleared here for the
        // second to start like the first.
        game::resetStatics();
        engine::Engine e({.headless = even});
        game::ChaseCamera* cam = nullptr;
        GameObject* target = nullptr;
        e.registerScene("Cam", [&](Scene& s) {
            target = &s.create("Target");
            cam = &s.create("Cam").addComponent<game::ChaseCamera>();
            cam->target = target;
        });
        e.loadSceneNow("Cam");
        // One frame with the target still at its first heading, so both runs start the swing from
        // the same place.
        e.frame(1.0 / 60.0);
        target->transform.setEulerAngles({0, 120, 0});
        double t = 0;
        // The tiny margin keeps rounding in the sum from adding one more, almost empty frame.
        for (int i = 0; t < 1.0 - 1e-9; ++i) {
            // The uneven pattern is one long frame and two short ones: 1/30 + 1/120 + 1/120 = 0.05
            // seconds, the same as three even frames.
            double dt = even ? 1.0 / 60.0 : (i % 3 == 0 ? 1.0 / 30.0 : 1.0 / 120.0);
            // Cuts the last frame short so that both runs cover one second in total.
            dt = std::min(dt, 1.0 - t);
            e.frame(dt);
            t += dt;
        }
        return cam->heading();
    };
    float even = run(true);
    float uneven = run(false);
    // The target turned by 120 degrees, so this shows that the camera really swung. Two cameras at
    // rest would agree as well.
    EXPECT_GT(even, 90.0f);
    EXPECT_NEAR(even, uneven, 0.01f);
}

}  // namespace

namespace {

TEST_F(DrivingTest, OnADesktopTiltComesFromDraggingThePointerOffTheControls) {
    drivingScene();
    prefs().setInt(game::keys::Tilt, 1);
    next("pointer", {"down", "960", "100"});  // three quarters across, nothing of the UI there
    frames(2);
    // The screen's width maps to -1 to 1 with 0 in the middle: 960 of 1280 is 0.75, and 0.75 * 2 -
    // 1 = 0.5.
    EXPECT_FLOAT_EQ(vc->steerInput, 0.5f);
    next("pointer", {"up", "960", "100"});
    frames(2);
    EXPECT_FLOAT_EQ(vc->steerInput, 0.0f);
    // Inside the gas button, which covers x 1140 to 1260 and y 520 to 700. Read as tilt, this
    // position would have steered by 0.875.
    next("pointer", {"down", "1200", "600"});  // on the gas button: that is not steering
    frames(2);
    EXPECT_FLOAT_EQ(vc->steerInput, 0.0f);
    EXPECT_EQ(vc->throttleInput, 1.0f);
}

// A recorded accelerometer run: the phone held tipped when the level starts, then tilted about
// that angle, recentred with T, and steered with twice the sensitivity.
TEST_F(DrivingTest, TiltSteersFromTheAngleHeldAtTheStartOutsideTheDeadZone) {
    // The reading must be there on the first frame, because the angle held at the start is taken
    // as straight ahead.
    drivingScene(1, [](ScriptedInput& s) { s.add(1, "tilt", {"0.3"}); });
    prefs().setInt(game::keys::Tilt, 1);
    // Replaces the 0 that drivingScene set, so it has to come after that call.
    game::chooseTiltDeadZone(prefs(), 0.1f);
    struct Reading {
        const char* tilt;
        float steer;
    };
    auto play = [&](std::initializer_list<Reading> run) {
        for (const Reading& r : run) {
            SCOPED_TRACE(r.tilt);
            next("tilt", {r.tilt});
            frames(2);
            EXPECT_NEAR(vc->steerInput, r.steer, 1e-4f);
        }
    };
    // Steering is the angle from the start, less the dead zone, spread over what is left of the
    // range. For 0.5 that is 0.5 - 0.3 = 0.2, less 0.1 is 0.1, divided by 0.9 is about 0.11. The
    // same holds to the other side: -0.3 is 0.6 away and gives -0.5 / 0.9.
    play({{"0.3", 0.0f},         // as held at the start: straight on
          {"0.39", 0.0f},        // inside the dead zone
          {"0.5", 0.1f / 0.9f},  // rising from 0 at the zone's edge, no jump
          {"-0.3", -0.5f / 0.9f},
          {"1", 0.6f / 0.9f}});

    // The tilt and the key press fall on the same frame, so recentring must use the new angle of
    // -0.2, not the one before it.
    next("tilt", {"-0.2"});
    next("down", {"T"});
    frames(1);
    next("up", {"T"});
    frames(1);
    EXPECT_FLOAT_EQ(vc->tiltNeutral, -0.2f);
    game::chooseSteerSensitivity(prefs(), game::SteerSource::Tilt, 2.0f);
    // Angles now count from -0.2: a tilt of 0.1 is 0.3 away, giving 0.2 / 0.9 and twice that with
    // the sensitivity. A tilt of 1 would come to about 2.4 and is held at 1.
    play({{"-0.2", 0.0f}, {"0.1", 2.0f * 0.2f / 0.9f}, {"1", 1.0f}});

    // Out of range saved values fall back to the settings file's: dead zone 0.05, sensitivity 1.
    prefs().setInt(game::keys::TiltDeadZone, 99);
    prefs().setInt(game::keys::SteerTilt, 1);
    // The neutral angle is still -0.2, so 0.3 is 0.5 away. Less 0.05 and divided by 0.95, that is
    // about 0.47, with no doubling left.
    play({{"0.3", 0.45f / 0.95f}});
}

TEST_F(DrivingTest, SensitivityScalesTheWheelAndHowFastButtonsTurn) {
    drivingScene();
    auto afterSixFrames = [&](float sensitivity) {
        game::chooseSteerSensitivity(prefs(), game::SteerSource::Buttons, sensitivity);
        frames(1);  // read once a frame, after that frame's physics steps
        key(Key::Right, true);
        // Six frames are short enough to catch the steering while it still builds up. The 60
        // frames after the release bring it back to the centre for the next measurement.
        frames(6);
        float s = vc->steerInput;
        key(Key::Right, false);
        frames(60);
        return s;
    };
    float normal = afterSixFrames(1.0f);
    ASSERT_GT(normal, 0.0f);
    // If twice the normal value reached the limit of 1, the comparison at double sensitivity would
    // measure the limit and not the rate.
    ASSERT_LT(normal * 2.0f, 1.0f);
    EXPECT_NEAR(afterSixFrames(2.0f), normal * 2.0f, normal * 0.2f);
    EXPECT_NEAR(afterSixFrames(0.5f), normal * 0.5f, normal * 0.2f);

    // Wheel wins over the other saved modes, so the rest of the test steers by dragging.
    prefs().setInt(game::keys::Wheel, 1);
    game::chooseSteerSensitivity(prefs(), game::SteerSource::Wheel, 1.5f);
    frames(1);                                // the wheel shows
    next("pointer", {"down", "700", "300"});  // a quarter turn clockwise about (600, 300)
    frames(1);
    next("pointer", {"move", "671", "371"});
    frames(1);
    next("pointer", {"move", "600", "400"});
    frames(2);
    // The sensitivity multiplies the wheel's share and the result stops at 1. With a largest angle
    // of 180, for instance, it would be 1.5 * 90 / 180 = 0.75.
    EXPECT_NEAR(vc->steerInput, std::min(1.0f, 1.5f * 90.0f / wheel->maxAngle), 0.02f);
}

}  // namespace

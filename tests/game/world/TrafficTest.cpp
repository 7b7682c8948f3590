// Patrols, train runs, crossing barriers and the traffic freeze.
#include "engine/render/Render.h"
#include "game/world/CrossingLights.h"
#include "game/world/moveTrain.h"
#include "game/world/movingCars.h"
#include "game/world/stopPerson.h"
#include "game/world/trainAnim.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

using game::CrossingLights;
using game::moveTrain;
using game::movingCars;
using game::stopPerson;

// Holds two separate scenes, a patrol and a train crossing. A test builds one of them first, since
// each builder fills only its own pointers and the rest stay null.
class Traffic : public WorldFixture {
protected:
    static engine::Animator& walkCycle(GameObject& g) {
        auto& a = g.addComponent<engine::Animator>();
        a.clips["walk"] = {1.0, true, {}};
        a.play("walk");
        return a;
    }
    // Waypoints 10 units apart along +X; the car starts 3 units short of the first.
    void buildPatrol(int waypoints, float speed = 10.0f) {
        // The count and speed are captured by copy and the fixture by pointer, so the objects made
        // inside stay reachable from the test. A count of 0 leaves the path empty, which is a case
        // of its own below.
        buildAndStart([=, this](Scene& s) {
            std::vector<GameObject*> cubes;
            for (int i = 0; i < waypoints; ++i) cubes.push_back(&make(s, "Cube", {10.0f * i, 0, 0}));
            car = &make(s, "Car", {-3, 0, 0});
            car->tag = "MovingCar";
            carBody = &car->addComponent<engine::Rigidbody>();
            carAnim = &walkCycle(*car);
            mc = &make(s, "Patrol").addComponent<movingCars>();
            mc->car = car;
            mc->cubes = cubes;
            mc->speed = speed;
            figure = &make(s, "Figure");
            figureAnim = &walkCycle(*figure);
            // Ties the figure to the freeze: this component is what stops and restarts the
            // figure's animation when traffic is held, separately from the patrolling car.
            make(s, "StopPerson").addComponent<stopPerson>().person = figure;
        });
    }
    // A train 20 units from its end point, hidden; its trigger and a bus body with a child collider.
    void buildTrain() {
        buildAndStart([this](Scene& s) {
            end = &make(s, "TrainEnd", {0, 0, 20});
            // Created inactive, so a live train in a test can only mean that a trigger entry
            // showed it.
            train = &make(s, "Train", {}, false);
            mt = &make(s, "TrainTrigger").addComponent<moveTrain>();
            mt->cube = end;
            mt->train = train;
            GameObject& bus = make(s, "Bus");
            bus.tag = "Player";
            bus.addComponent<engine::Rigidbody>();
            busCollider = &make(s, "BusShape").addComponent<engine::BoxCollider>();
            // The collider sits on an untagged child, while the tag and the Rigidbody are on the
            // parent. A run therefore starts only if the trigger looks past the collider's own
            // object to the bus.
            busCollider->gameObject().setParent(&bus);
            GameObject& other = make(s, "Car");
            other.tag = "MovingCar";
            carCollider = &other.addComponent<engine::BoxCollider>();
            poke = &make(s, "Poke").addComponent<FixedStepPoke>();
            lights = &mt->gameObject().addComponent<CrossingLights>();
            lights->train = train;
            lampA = &make(s, "LampA").addComponent<engine::MeshRenderer>();
            lampB = &make(s, "LampB").addComponent<engine::MeshRenderer>();
            lights->lampsA = {lampA};
            lights->lampsB = {lampB};
        });
    }
    // Enters the trigger from the next frame's fixed step, as the physics world would.
    void enterDuringNextFrame() {
        poke->fn = [this] { mt->onTriggerEnter(*busCollider); };
        // Arms a single shot: the next fixed step counts 1 down to 0 and fires, and later steps
        // see 0 and do nothing. The entry thus lands before that frame's per-frame steps, which
        // the frame counts in the train tests rely on.
        poke->framesLeft = 1;
        frames(1);
    }
    float trainToEnd() { return glm::distance(train->transform.position(), end->transform.position()); }

    GameObject *car{}, *figure{}, *end{}, *train{};
    engine::Rigidbody* carBody{};
    engine::Animator *carAnim{}, *figureAnim{};
    movingCars* mc{};
    moveTrain* mt{};
    engine::BoxCollider *busCollider{}, *carCollider{};
    FixedStepPoke* poke{};
    CrossingLights* lights{};
    engine::MeshRenderer *lampA{}, *lampB{};
};

TEST_F(Traffic, PatrolTurnsAtBothEnds) {
    struct Case {
        int waypoints;
        std::vector<int> order;
    };
    // Each end appears once per visit, because only changes of index are recorded. With three
    // waypoints the path runs 0, 1, 2 and back through 1; with two, every waypoint is an end, so
    // the index simply alternates.
    const Case cases[] = {{3, {0, 1, 2, 1, 0, 1, 2, 1, 0}}, {2, {0, 1, 0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waypoints);
        // Both cases run inside one test, so static traffic state left by the first scene has to
        // be cleared before the second is built.
        game::resetStatics();
        buildPatrol(c.waypoints);
        std::vector<int> order{mc->indexCube};
        // Stops as soon as the expected number of entries is collected, or after 720 frames (12
        // s). A patrol that stalls then fails the comparison below instead of looping forever.
        for (int i = 0; i < 60 * 12 && order.size() < c.order.size(); ++i) {
            frames(1);
            ASSERT_GE(mc->indexCube, 0);
            ASSERT_LT(mc->indexCube, c.waypoints);
            if (mc->indexCube != order.back()) order.push_back(mc->indexCube);
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(Traffic, SingleWaypointIsReachedAndHeld) {
    buildPatrol(1, 5.0f);
    wait(2.0);
    const glm::vec3 at = car->transform.position();
    EXPECT_LT(glm::distance(at, glm::vec3(0)), 1e-4f);
    wait(2.0);
    // Exact equality: once there, the car must not jitter around the only waypoint, and the index
    // must neither advance nor reverse.
    EXPECT_EQ(car->transform.position(), at);
    EXPECT_EQ(mc->indexCube, 0);
    EXPECT_FALSE(mc->isBack);
}

TEST_F(Traffic, EmptyPathStandsStill) {
    // With no waypoints there is nothing to index, so the car has to stay exactly where it was
    // placed, at x = -3.
    buildPatrol(0);
    wait(1.0);
    EXPECT_EQ(car->transform.position(), glm::vec3(-3, 0, 0));
}

TEST_F(Traffic, FreezeHoldsPatrolsAndFiguresAndRespawnResumesBoth) {
    buildPatrol(3);
    wait(0.5);
    EXPECT_EQ(movingCars::instance, mc);
    movingCars::moveCarBool = true;  // the crash
    carAnim->enabled = false;        // as a frozen car's animation would be left by the scene
    // One frame lets the components see the flag before the position and pose are sampled; sampled
    // earlier, they could still include a last moving step.
    frames(1);
    const glm::vec3 frozenAt = car->transform.position();
    const double figurePose = figureAnim->clipTime();
    wait(1.0);
    EXPECT_EQ(car->transform.position(), frozenAt);
    EXPECT_TRUE(carBody->isKinematic());
    EXPECT_TRUE(stopPerson::isStop);
    EXPECT_FALSE(figureAnim->enabled);
    EXPECT_DOUBLE_EQ(figureAnim->clipTime(), figurePose);

    // The respawn: traffic runs again and the patroller takes one step at once.
    movingCars::moveCarBool = false;
    // Clearing the flag is not enough for the car's animation, which was switched off by hand
    // above; the check right after this call, with no frame between, shows that the call itself
    // turns it back on.
    movingCars::instance->moveCar();
    EXPECT_TRUE(carAnim->enabled);
    wait(1.0);
    EXPECT_GT(glm::distance(car->transform.position(), frozenAt), 5.0f);
    EXPECT_TRUE(carBody->isKinematic()) << "the patrolling body stays held";
    EXPECT_FALSE(stopPerson::isStop);
    EXPECT_TRUE(figureAnim->enabled);
    EXPECT_GT(figureAnim->clipTime(), figurePose) << "figures walk on after a respawn";
}

TEST_F(Traffic, TrainRunEndsHiddenWithinTwoUnitsAndReentryShowsItOneFrame) {
    buildTrain();
    // Called directly, with no frame run, because the entry must be refused on the spot by the tag
    // of what came in.
    mt->onTriggerEnter(*carCollider);
    EXPECT_FALSE(train->isLive()) << "only the bus starts a run";

    enterDuringNextFrame();
    EXPECT_TRUE(train->isLive());
    EXPECT_TRUE(mt->moveTrainBool);
    int runFrames = 0;
    while (mt->moveTrainBool && runFrames < 60 * 20) frames(1), ++runFrames;
    EXPECT_FALSE(train->isLive());
    EXPECT_LT(trainToEnd(), 2.0f);
    // One frame moves the train 3 / 60 = 0.05 units, so stopping on the first frame under 2 leaves
    // it between 1.95 and 2 units away.
    EXPECT_GE(trainToEnd(), 2.0f - 3.0f / 60.0f - 1e-4f) << "stops on the first frame within reach";
    // From 20 units down to 2 is 18 units, or 6 s and 360 frames. The tolerance of 2 absorbs the
    // entry frame, which is run before counting starts.
    EXPECT_NEAR(runFrames, 18.0 / 3.0 * 60.0, 2.0) << "3 units per second";
    EXPECT_EQ(train->transform.localRotation.get(), glm::quat(1, 0, 0, 0)) << "the train does not turn";

    // Never sent back: a later entry shows it where it stopped, for a single frame.
    enterDuringNextFrame();
    EXPECT_TRUE(train->isLive());
    // The train is already within 2 units of the end, so its next step finishes the run at once.
    frames(1);
    EXPECT_FALSE(train->isLive());
    EXPECT_FALSE(mt->moveTrainBool);
}

// Dark before and after the run; while the train is out the two lamps take turns, half a second
// each, never lit together and never both dark.
TEST_F(Traffic, CrossingLampsFlashInTurnOnlyWhileTheTrainRuns) {
    buildTrain();
    wait(2.0);
    EXPECT_FALSE(lampA->enabled || lampB->enabled);

    enterDuringNextFrame();
    std::string pattern;
    while (mt->moveTrainBool) {
        // The first pass comes straight after the entry frame, so a lamp must already be lit in
        // the frame the run begins.
        EXPECT_NE(lampA->enabled, lampB->enabled) << "frame " << pattern.size();
        // Adds a letter only when the lit set changes, so the length counts turns rather than
        // frames: 30 frames of A followed by 30 of B give "AB".
        if (pattern.empty() || pattern.back() != (lampA->enabled ? 'A' : 'B')) pattern += lampA->enabled ? 'A' : 'B';
        frames(1);
    }
    // About 6 s of run: 12 half-second turns, starting on the first set.
    EXPECT_EQ(pattern.substr(0, 4), "ABAB");
    EXPECT_NEAR(double(pattern.size()), 12.0, 1.0);
    // Gives the lamps a step after the run has ended, so the check does not depend on whether they
    // update before or after the train.
    frames(1);
    EXPECT_FALSE(lampA->enabled || lampB->enabled);
}

TEST_F(Traffic, FrozenTrafficShowsTheTrainButHoldsIt) {
    buildTrain();
    // Set before the entry, so the run starts while frozen: the train is shown but must not cover
    // even one step of its 20 units.
    movingCars::moveCarBool = true;
    enterDuringNextFrame();
    wait(2.0);
    EXPECT_TRUE(train->isLive());
    EXPECT_FLOAT_EQ(trainToEnd(), 20.0f);
    movingCars::moveCarBool = false;
    wait(1.0);
    // One second at 3 units per second takes 20 down to 17; the tolerance is just over one frame's
    // step of 0.05.
    EXPECT_NEAR(trainToEnd(), 17.0f, 0.06f);
}

TEST_F(Traffic, BarrierPlaysItsClipForTrafficOnly) {
    engine::Animator* anim{};
    game::trainAnim* ta{};
    // These locals hide the fixture's car pointer. Here each collider sits on the tagged object
    // itself, so no parent is involved.
    engine::BoxCollider *bus{}, *car{};
    buildAndStart([&](Scene& s) {
        GameObject& barrier = make(s, "Barrier");
        anim = &barrier.addComponent<engine::Animator>();
        anim->clips["BarrierDown"] = {2.0, false, {}};
        ta = &make(s, "Crossing").addComponent<game::trainAnim>();
        ta->barrier = &barrier;
        ta->animation = "BarrierDown";
        GameObject& b = make(s, "Bus");
        b.tag = "Player";
        bus = &b.addComponent<engine::BoxCollider>();
        GameObject& c = make(s, "Car");
        c.tag = "MovingCar";
        car = &c.addComponent<engine::BoxCollider>();
    });
    // The reverse of the train's trigger: the bus must leave the barrier alone, and it goes first,
    // because once the car has started the clip its effect could not be told apart.
    ta->onTriggerEnter(*bus);
    EXPECT_FALSE(anim->isPlaying("BarrierDown"));
    ta->onTriggerEnter(*car);
    EXPECT_TRUE(anim->isPlaying("BarrierDown"));
}

}  // namespace
}  // namespace world_test

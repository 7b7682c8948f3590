// "Try again" after a lost level: the new attempt plays like the first one.
#include "scenarios/Scenario.h"

#include "engine/physics/Physics.h"
#include "game/shared/Common.h"
#include "game/world/movingCars.h"

namespace scenario {
namespace {

class Replay : public Scenario {
protected:
    game::movingCars* patrol() {
        for (auto* mc : engine.scene().all<game::movingCars>())
            if (mc->car && mc->car->tag == "MovingCar" && mc->car->isLive()) return mc;
        return nullptr;
    }
    // Declines the respawn offer once it shows; the fail steps run in the frames after.
    bool decline() {
        if (!runUntil([this] { return shown("RespawnPanel"); }, 10)) return false;
        bool tapped = tap("RespawnNoBtn");
        frames(2);
        return tapped;
    }
    // The fail panel, its advert closed.
    bool failPanel() {
        if (!runUntil([this] { return shown("FailPanel"); }, 4)) return false;
        while (closeAdvert()) {}
        return true;
    }
};

// Level 5 has a traffic car and the river: a crash into the car, then, in the attempt after
// "Try again", the river. The second fail shows no traffic picture.
TEST_F(Replay, TryAgainAfterATrafficCrashStartsAFreshAttempt) {
    startLevel({.level = 5, .autopilot = false});
    seconds(5);
    game::movingCars* mc = patrol();
    ASSERT_NE(mc, nullptr);
    // On the car's path, ahead of it, facing it.
    placeBus(mc->car->transform.position(), game::at(mc->cubes, mc->indexCube)->transform.position(), 14.0f);
    drive(1.0f);
    ASSERT_TRUE(decline()) << "no crash into the traffic car";
    ASSERT_TRUE(shown("FailImg"));
    ASSERT_TRUE(failPanel());
    drive(0.0f);
    ASSERT_TRUE(tap("FailReplayBtn"));
    frames(2);
    seconds(5);  // the loading phase

    EXPECT_FALSE(shown("FailPanel"));
    EXPECT_FALSE(shown("FailImg"));
    EXPECT_FALSE(bus()->getComponent<engine::Rigidbody>()->isKinematic()) << "the bus is free";
    std::string before = clock();
    mc = patrol();
    ASSERT_NE(mc, nullptr);
    glm::vec3 carAt = mc->car->transform.position();
    seconds(2);
    EXPECT_NE(clock(), before) << "the clock runs";
    EXPECT_GT(glm::distance(mc->car->transform.position(), carAt), 1.0f) << "the traffic drives";

    auto water = tagged("Water");
    ASSERT_FALSE(water.empty());
    glm::vec3 w = water.front()->transform.position();
    placeBus(w, w + glm::vec3(30, 0, 0), 14.0f);
    drive(1.0f);
    ASSERT_TRUE(decline()) << "no crash into the river";
    EXPECT_FALSE(shown("FailImg")) << "the earlier attempt's crash picture";
    EXPECT_FALSE(shown("FailImg1"));
    EXPECT_TRUE(failPanel());
}

}  // namespace
}  // namespace scenario

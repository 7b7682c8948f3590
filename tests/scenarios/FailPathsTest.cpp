// Each way a level is lost, through real contacts on the shipped levels, with the respawn offer.
#include "scenarios/Scenario.h"

#include "engine/physics/Physics.h"
#include "game/passengers/movePerson.h"
#include "game/services/DesktopAds.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/crash.h"
#include "game/world/movingCars.h"

namespace scenario {
namespace {

class FailPaths : public Scenario {
protected:
    game::movingCars* patrolOf(const std::string& tag) {
        for (auto* mc : engine.scene().all<game::movingCars>())
            if (mc->car && mc->car->tag == tag && mc->car->isLive()) return mc;
        return nullptr;
    }
    // The bus waits on the patroller's path and drives at it head-on.
    void headOnInto(game::movingCars& mc, float distance = 14.0f) {
        glm::vec3 body = mc.car->transform.position();
        glm::vec3 goal = game::at(mc.cubes, mc.indexCube)->transform.position();
        placeBus(body, goal, distance);
        drive(1.0f);
    }
    bool offered() {
        return runUntil([this] { return shown("RespawnPanel"); }, 10);
    }
    bool failPanelWithin(double s) {
        return runUntil([this] { return shown("FailPanel"); }, s);
    }
};

TEST_F(FailPaths, TrafficOffersARespawnAndDecliningFails) {
    play(8);
    game::movingCars* car = patrolOf("MovingCar");
    ASSERT_NE(car, nullptr);
    headOnInto(*car);
    ASSERT_TRUE(offered()) << "no crash into the oncoming car";
    EXPECT_TRUE(game::crash::carCrash);
    ASSERT_TRUE(tap("RespawnNoBtn"));
    frames(2);
    EXPECT_TRUE(shown("FailImg"));
    EXPECT_TRUE(failPanelWithin(4));
}

// The struck pedestrian cannot crash the bus again in the 3 s after a respawn, and can after.
TEST_F(FailPaths, APedestrianRespawnGivesThreeSecondsOfGrace) {
    play(8);
    game::movingCars* walker = patrolOf("MovingPerson");
    ASSERT_NE(walker, nullptr);
    headOnInto(*walker);
    ASSERT_TRUE(offered()) << "no crash into the pedestrian";
    EXPECT_TRUE(game::crash::personCrash);
    ASSERT_TRUE(tap("RespawnBtn"));
    ASSERT_TRUE(shown(game::DesktopAds::kSkipButton)) << "the respawn video did not start";
    ASSERT_TRUE(runUntil([this] { return !shown(game::DesktopAds::kSkipButton); }, 10)) << "the video never ended";
    frames(2);
    EXPECT_FALSE(shown("RespawnPanel"));
    EXPECT_FALSE(game::GameStart::failBool);
    auto* rb = bus()->getComponent<engine::Rigidbody>();
    EXPECT_FALSE(rb->isKinematic()) << "the bus is free to drive again";

    // Straight back into the same pedestrian within the grace.
    placeBus(walker->car->transform.position(), walker->car->transform.position() + glm::vec3(0, 0, 20), 5.0f);
    drive(1.0f);
    seconds(2);
    EXPECT_FALSE(shown("RespawnPanel")) << "struck again inside the grace";
    EXPECT_FALSE(rb->isKinematic());
    drive(0.0f, 0.0f, 1.0f);
    seconds(2);
    headOnInto(*walker);
    EXPECT_TRUE(offered()) << "the pedestrian stays harmless after the grace";
}

// The freeze of a crash holds the pedestrians' walk; a respawn lets them walk on, legs and all.
TEST_F(FailPaths, PedestriansWalkOnAfterARespawn) {
    play(8);
    game::movingCars* car = patrolOf("MovingCar");
    game::movingCars* walker = patrolOf("MovingPerson");
    ASSERT_TRUE(car && walker);
    headOnInto(*car);
    ASSERT_TRUE(offered());
    seconds(1);
    ASSERT_TRUE(tap("RespawnBtn"));
    ASSERT_TRUE(runUntil([this] { return !shown(game::DesktopAds::kSkipButton); }, 10)) << "the video never ended";
    drive(0.0f, 0.0f, 1.0f);
    seconds(1);
    // Every joint's turn, twice a fifth of a second apart: a walking figure moves its limbs.
    auto pose = [](engine::GameObject& root) {
        std::vector<glm::quat> out;
        std::vector<engine::GameObject*> todo{&root};
        while (!todo.empty()) {
            engine::GameObject* g = todo.back();
            todo.pop_back();
            out.push_back(g->transform.localRotation);
            for (engine::GameObject* c : g->children()) todo.push_back(c);
        }
        return out;
    };
    glm::vec3 from = walker->car->transform.position();
    auto before = pose(*walker->car);
    frames(12);
    EXPECT_GT(glm::distance(walker->car->transform.position(), from), 0.1f) << "the patrol goes on";
    auto after = pose(*walker->car);
    bool moved = false;
    for (std::size_t i = 0; i < before.size(); ++i) moved |= glm::dot(before[i], after[i]) < 0.99999f;
    EXPECT_TRUE(moved) << "the pedestrian slides along frozen in one pose";
}

TEST_F(FailPaths, WaterFailsTheLevel) {
    play(5);
    auto water = tagged("Water");
    ASSERT_FALSE(water.empty());
    glm::vec3 w = water.front()->transform.position();
    placeBus(w, w + glm::vec3(30, 0, 0), 14.0f);
    drive(1.0f);
    // With a rewarded video ready the offer comes first.
    ASSERT_TRUE(offered()) << "drove into the water without a crash";
    EXPECT_FALSE(game::crash::carCrash || game::crash::personCrash);
    ASSERT_TRUE(tap("RespawnNoBtn"));
    EXPECT_TRUE(failPanelWithin(4));
    EXPECT_FALSE(shown("FailImg"));
    EXPECT_FALSE(shown("FailImg1"));
}

TEST_F(FailPaths, TheOfferRunningOutFails) {
    play(8);
    game::movingCars* car = patrolOf("MovingCar");
    ASSERT_NE(car, nullptr);
    headOnInto(*car);
    ASSERT_TRUE(offered());
    drive(0.0f);
    EXPECT_TRUE(failPanelWithin(15)) << "the respawn ring never ran out";
}

TEST_F(FailPaths, RunningIntoAWaitingPassengerFails) {
    play(2);
    game::movePerson* waiting = nullptr;
    for (auto* m : engine.scene().all<game::movePerson>())
        if (m->gameObject().isLive()) waiting = m;
    ASSERT_NE(waiting, nullptr);
    // Straight from the stopping bay onto the pavement where the passenger waits.
    glm::vec3 p = waiting->gameObject().transform.position();
    engine::GameObject* stop = nullptr;
    for (engine::GameObject* g = &waiting->gameObject(); g && !stop; g = g->parent())
        for (engine::GameObject* c : g->children())
            if (c->name == "StopPoint") stop = c;
    ASSERT_NE(stop, nullptr);
    placeBus(p, stop->transform.position(), 8.0f);
    drive(0.6f);
    EXPECT_TRUE(failPanelWithin(10)) << "the bus ran into a waiting passenger and drove on";
    EXPECT_FALSE(shown("RespawnPanel")) << "a passenger is not traffic: no respawn";
}

TEST_F(FailPaths, TimeUpFails) {
    play(1);
    closeAdvert();
    tap("TutorialCloseBtn");
    ASSERT_TRUE(runUntil([this] { return shown("TimeUpImg"); }, 90));
    EXPECT_EQ(clock(), "00:00");
    EXPECT_TRUE(failPanelWithin(3));
}

}  // namespace
}  // namespace scenario

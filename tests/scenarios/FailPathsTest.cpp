// Each way a level is lost, through real contacts on the shipped levels, with the respawn offer.
#include "scenarios/Scenario.h"

#include <fstream>

#include "content/autopilot/Autopilot.h"
#include "content/effects/CrashEffects.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/services/ads/DesktopAds.h"
#include "game/vehicle/ChaseCamera.h"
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
    int failEvents() const {
        std::ifstream in(dataDir / "events.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("\"level_fail\"") != std::string::npos;
        return n;
    }
    static bool walking() { return game::movePerson::isMove || game::dropMove::isBack || game::pickDrop::isPickDrop; }
    // The autopilot drives to the first stop whose walk `when` accepts, then hands the wheel back.
    bool autopilotToStop(const std::function<bool()>& when) {
        if (!runUntil([&] { return walking() && when(); }, 200)) return false;
        for (auto* ap : engine.scene().all<content::Autopilot>()) ap->enabled = false;
        return true;
    }
    // Sends the patrolling car at the standing bus along its own path: the car is set down short
    // of the bus on the line to its next waypoint and drives on as usual.
    void trafficIntoTheBus(game::movingCars& mc) {
        glm::vec3 at = bus()->transform.position();
        glm::vec3 goal = game::at(mc.cubes, mc.indexCube)->transform.position();
        glm::vec3 dir = goal - at;
        dir.y = 0;
        glm::vec3 from = at - glm::normalize(dir) * 9.0f;
        from.y = mc.car->transform.position().y;
        mc.car->transform.setPosition(from);
    }
    // Taps respawn and lets the video run out; false when it never showed.
    bool respawnByVideo() {
        if (!tap("RespawnBtn") || !shown(game::DesktopAds::kSkipButton)) return false;
        return runUntil([this] { return !shown(game::DesktopAds::kSkipButton); }, 15);
    }
};

bool anyColliderOff(engine::GameObject& g) {
    for (const auto& c : g.components())
        if (auto* col = dynamic_cast<engine::Collider*>(c.get()); col && !col->enabled) return true;
    return false;
}

TEST_F(FailPaths, TrafficOffersARespawnAndDecliningFails) {
    play(8);
    game::movingCars* car = patrolOf("MovingCar");
    ASSERT_NE(car, nullptr);
    headOnInto(*car);
    ASSERT_TRUE(offered()) << "no crash into the oncoming car";
    EXPECT_TRUE(game::crash::carCrash);
    ASSERT_TRUE(tap("RespawnNoBtn"));
    // The fail image is checked before the wait for FailPanel, which may come up to 4 s later.
    frames(2);
    EXPECT_TRUE(shown("FailImg"));
    EXPECT_TRUE(failPanelWithin(4));
}

// Before any panel the crash is shown: the view jolts and swings round until the bus and what
// struck it are both in sight and neither hides the other (a car beside the bus, a person in front
// of it), and a respawn gives the view behind the bus back.
class CrashView : public FailPaths, public ::testing::WithParamInterface<const char*> {};

TEST_P(CrashView, TurnsToShowWhatStruckTheBus) {
    play(8);
    game::movingCars* patrol = patrolOf(GetParam());
    ASSERT_NE(patrol, nullptr);
    auto* cam = engine.scene().findFirst<game::ChaseCamera>();
    ASSERT_NE(cam, nullptr);
    headOnInto(*patrol);
    ASSERT_TRUE(runUntil([] { return game::crash::crashed; }, 10)) << "no crash into the " << GetParam();
    EXPECT_TRUE(cam->showingStrike());
    // The offer is up in the crash's own frame, but drawn clear while the crash plays out.
    ASSERT_TRUE(shown("RespawnPanel"));
    EXPECT_TRUE(drawnClear(*live("RespawnPanel")));
    const glm::vec3 before = cam->gameObject().transform.position();
    frames(1);
    EXPECT_GT(glm::distance(before, cam->gameObject().transform.position()), 0.01f) << "no jolt";
    seconds(1.5);
    const auto& lens = cam->gameObject().transform;
    glm::vec3 toStruck = glm::normalize(patrol->car->transform.position() - lens.position());
    glm::vec3 toBus = glm::normalize(bus()->transform.position() - lens.position());
    // Both within the 60° view.
    EXPECT_GT(glm::dot(lens.forward(), toStruck), std::cos(glm::radians(30.0f)));
    EXPECT_GT(glm::dot(lens.forward(), toBus), std::cos(glm::radians(30.0f)));
    glm::vec3 line = patrol->car->transform.position() - bus()->transform.position(), out = -toBus;
    line.y = out.y = 0.0f;
    if (std::string(GetParam()) == "MovingCar") {
        // Side by side: a car on the line between the lens and the bus would fill the picture.
        EXPECT_LT(std::abs(glm::dot(glm::normalize(line), glm::normalize(out))), std::cos(glm::radians(50.0f)))
            << "the lens stands on the line from the bus through the car";
    } else {
        // A person is small: in front of the bus, where its body cannot hide them.
        EXPECT_LT(glm::distance(lens.position(), patrol->car->transform.position()),
                  glm::distance(lens.position(), bus()->transform.position()));
    }

    ASSERT_TRUE(offered());
    // By now it is in, its card opaque, and the bus and what struck it stand below the card.
    engine::GameObject* card = live("RespawnPanelCard");
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->getComponent<engine::UIImage>()->color.a, 1.0f);
    const engine::UIRectF face = card->getComponent<engine::RectTransform>()->rect();
    const engine::UIRectF screen = engine.ui().canvasRect();
    const float cardBottom = (face.y + face.h - screen.y) / screen.h;
    const auto* view = cam->gameObject().getComponent<engine::Camera>();
    ASSERT_NE(view, nullptr);
    const glm::mat4 vp = view->projection(screen.w / screen.h) * view->view();
    for (glm::vec3 p : {cam->lookPoint(), patrol->car->transform.position() + glm::vec3(0, 1, 0)}) {
        glm::vec4 clip = vp * glm::vec4(p, 1.0f);
        EXPECT_GT((1.0f - clip.y / clip.w) * 0.5f, cardBottom) << "under the offer's card";
    }
    ASSERT_TRUE(tap("RespawnBtn"));
    ASSERT_TRUE(runUntil([this] { return !shown(game::DesktopAds::kSkipButton); }, 15)) << "the video never ended";
    seconds(2);
    EXPECT_FALSE(cam->showingStrike());
    EXPECT_GT(glm::dot(lens.forward(), bus()->transform.forward()), 0.8f) << "the view is back behind the bus";
}

INSTANTIATE_TEST_SUITE_P(Struck, CrashView, ::testing::Values("MovingCar", "MovingPerson"));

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
    // The video is left to end by itself; its skip button going away is the sign that it has.
    ASSERT_TRUE(runUntil([this] { return !shown(game::DesktopAds::kSkipButton); }, 10)) << "the video never ended";
    frames(2);
    EXPECT_FALSE(shown("RespawnPanel"));
    EXPECT_FALSE(game::GameStart::failBool);
    auto* rb = bus()->getComponent<engine::Rigidbody>();
    EXPECT_FALSE(rb->isKinematic()) << "the bus is free to drive again";

    // Straight back into the same pedestrian within the grace.
    placeBus(walker->car->transform.position(), walker->car->transform.position() + glm::vec3(0, 0, 20), 5.0f);
    drive(1.0f);
    // Two seconds plus the few frames since the video stay inside the 3 s grace.
    seconds(2);
    EXPECT_FALSE(shown("RespawnPanel")) << "struck again inside the grace";
    EXPECT_FALSE(rb->isKinematic());
    // With the two seconds before, these two take the test beyond the 3 s, so the next hit has to
    // count.
    drive(0.0f, 0.0f, 1.0f);
    seconds(2);
    headOnInto(*walker);
    EXPECT_TRUE(offered()) << "the pedestrian stays harmless after the grace";
}

struct CrashRun {
    bool water;
    int bus;
    float runUp;  // metres of full throttle before the hit
};

class OneCrash : public FailPaths, public ::testing::WithParamInterface<CrashRun> {};

// However many of the bus's own volumes touch what it hits, the offer runs its full 7 s and the
// level fails once.
TEST_P(OneCrash, OffersOnceForItsFullLengthAndFailsOnce) {
    const CrashRun& c = GetParam();
    play(c.water ? 5 : 8, c.bus);
    if (c.water) {
        auto water = tagged("Water");
        ASSERT_FALSE(water.empty());
        glm::vec3 w = water.front()->transform.position();
        placeBus(w, w + glm::vec3(30, 0, 0), c.runUp + 8.0f);
        drive(1.0f);
    } else {
        game::movingCars* car = patrolOf("MovingCar");
        ASSERT_NE(car, nullptr);
        headOnInto(*car, c.runUp);
    }
    ASSERT_TRUE(offered()) << "no crash";
    long long from = static_cast<long long>(engine.time().frameCount);
    drive(1.0f);  // the player keeps the gas down
    ASSERT_TRUE(runUntil([this] { return !shown("RespawnPanel"); }, 12));
    EXPECT_NEAR(static_cast<double>(engine.time().frameCount - from) / 60.0, 7.0, 0.1) << "the offer's length";
    EXPECT_TRUE(failPanelWithin(4));
    seconds(2);
    EXPECT_EQ(failEvents(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buses, OneCrash,
                         // Full throttle from 60 m meets traffic at 40 to 50 km/h, the water at 50 to 66.
                         ::testing::Values(CrashRun{false, 0, 60}, CrashRun{false, 1, 60}, CrashRun{false, 2, 60},
                                           CrashRun{false, 3, 25}, CrashRun{false, 3, 60}, CrashRun{true, 0, 60},
                                           CrashRun{true, 1, 90}, CrashRun{true, 2, 90}, CrashRun{true, 3, 90}),
                         [](const auto& i) {
                             return std::string(i.param.water ? "water" : "traffic") + "_bus" +
                                    std::to_string(i.param.bus) + "_" + std::to_string(int(i.param.runUp)) + "m";
                         });

// Traffic runs into the bus standing at a stop: the stop's end neither frees it nor moves the route
// on under the offer, whatever the player does with the gas.
TEST_F(FailPaths, ACrashedBusStaysHeldPastTheStopsEnd) {
    startLevel({.level = 8});
    ASSERT_TRUE(autopilotToStop([] { return true; })) << "no stop reached";
    game::movingCars* car = patrolOf("MovingCar");
    ASSERT_NE(car, nullptr);
    trafficIntoTheBus(*car);
    drive(1.0f);
    ASSERT_TRUE(offered()) << "the car never reached the bus";
    glm::vec3 held = bus()->transform.position();
    auto* rb = bus()->getComponent<engine::Rigidbody>();
    for (int s = 0; s < 14; ++s) {  // past the stop's end, the offer's end and the fail panel
        seconds(1);
        EXPECT_TRUE(rb->isKinematic()) << s + 1 << " s after the crash";
    }
    EXPECT_TRUE(shown("FailPanel"));
    EXPECT_LT(glm::distance(bus()->transform.position(), held), 0.3f) << "the bus drove behind the panels";
}

// A respawn in the middle of a boarding walk ends it: the chase view comes back and the camera
// button works, long before any next stop.
TEST_F(FailPaths, ARespawnDuringABoardingWalkHandsTheViewBack) {
    startLevel({.level = 8});
    ASSERT_TRUE(autopilotToStop([] { return game::movePerson::isMove; })) << "no boarding stop";
    game::movingCars* car = patrolOf("MovingCar");
    ASSERT_NE(car, nullptr);
    trafficIntoTheBus(*car);
    ASSERT_TRUE(offered()) << "the car never reached the bus";
    ASSERT_TRUE(respawnByVideo());
    seconds(6);  // the stop's end has passed
    EXPECT_FALSE(walking());
    ASSERT_NE(renderingCamera(), nullptr);
    EXPECT_EQ(renderingCamera()->name, "MainCamera");
    auto view = [this] {
        engine::GameObject* cam = renderingCamera();
        auto* chase = cam ? cam->getComponent<game::ChaseCamera>() : nullptr;
        return cam ? cam->name + (chase ? " at " + std::to_string(chase->distance) : std::string()) : "none";
    };
    std::string first = view();
    tap("CameraBtn");
    EXPECT_NE(view(), first) << "camera button dead";
}

// Two things struck inside one grace: each is harmless until its own grace ends, then armed again.
TEST_F(FailPaths, EveryStruckColliderKeepsItsOwnGrace) {
    play(8);
    game::movingCars* car = patrolOf("MovingCar");
    game::movingCars* walker = patrolOf("MovingPerson");
    ASSERT_TRUE(car && walker);
    headOnInto(*car);
    ASSERT_TRUE(offered()) << "no crash into the car";
    ASSERT_TRUE(respawnByVideo());
    long long respawned = static_cast<long long>(engine.time().frameCount);
    headOnInto(*walker, 6.0f);
    ASSERT_TRUE(runUntil([&] { return anyColliderOff(*walker->car); }, 2.5)) << "no crash into the pedestrian";
    runUntil([&] { return static_cast<long long>(engine.time().frameCount) - respawned >= 60 * 3 + 30; }, 5);
    EXPECT_FALSE(anyColliderOff(*car->car)) << "the car stays harmless for the rest of the level";
    EXPECT_TRUE(anyColliderOff(*walker->car)) << "the pedestrian is armed again under the bus";
    seconds(4);
    EXPECT_TRUE(anyColliderOff(*walker->car)) << "armed before a respawn";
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
    // Neither flag may be set, which separates water from a traffic or pedestrian crash.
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
    // The offer is left untouched from here, so FailPanel can only come from its running out.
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
    // Climbs from the passenger to the nearest ancestor with a direct child named StopPoint, which
    // finds the stop this passenger belongs to and not another one in the level.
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
    // Neither result is checked, so the test goes on whether or not an advert or the tutorial was
    // up.
    closeAdvert();
    tap("TutorialCloseBtn");
    ASSERT_TRUE(runUntil([this] { return shown("TimeUpImg"); }, 90));
    EXPECT_EQ(clock(), "00:00");
    EXPECT_TRUE(failPanelWithin(3));
}

// The bus in the harbour throws up a ring of water around its hull that is back in the sea within
// the splash's time, while the offer and the fail run exactly as without it.
class WaterSplash : public FailPaths, public ::testing::WithParamInterface<int> {
protected:
    content::Splash* splash() {
        auto* fx = engine.scene().findFirst<content::CrashEffects>();
        return fx ? fx->splash : nullptr;
    }
};

TEST_P(WaterSplash, SplashesAtTheBusAndIsGoneInTime) {
    play(5, GetParam());
    auto water = tagged("Water");
    ASSERT_FALSE(water.empty());
    ASSERT_NE(splash(), nullptr);
    EXPECT_FALSE(splash()->splashing()) << "a splash before any water";
    glm::vec3 w = water.front()->transform.position();
    placeBus(w, w + glm::vec3(30, 0, 0), 40.0f);
    drive(1.0f);
    ASSERT_TRUE(runUntil([] { return game::crash::crashed; }, 20)) << "drove into the water without a crash";
    ASSERT_TRUE(splash()->splashing());
    seconds(0.3);
    glm::vec3 hull = bus()->transform.position();
    int flying = 0;
    for (const auto& d : splash()->drops) {
        if (!d.piece->isLive()) continue;
        glm::vec3 p = d.piece->transform.position();
        ++flying;
        EXPECT_GT(p.y, w.y) << "a drop under the surface is still drawn";
        EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(hull.x, hull.z)), 12.0f) << "a drop far off the bus";
    }
    EXPECT_GT(flying, int(splash()->drops.size()) / 2) << "most of the water is in the air";
    seconds(content::Splash::kSeconds);
    EXPECT_FALSE(splash()->splashing()) << "the splash outlives its time";
    EXPECT_FALSE(game::crash::carCrash || game::crash::personCrash);
    EXPECT_TRUE(shown("RespawnPanel"));
    ASSERT_TRUE(tap("RespawnNoBtn"));
    EXPECT_TRUE(failPanelWithin(4));
    seconds(2);
    EXPECT_EQ(failEvents(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buses, WaterSplash, ::testing::Values(0, 1, 2, 3));

// A struck pedestrian falls over away from the bus, lies there while the bus is held, and stands
// again once the bus is back on the road; nothing of the crash, the offer or the grace changes.
class Stumble : public FailPaths, public ::testing::WithParamInterface<int> {};

TEST_P(Stumble, AStruckPedestrianFallsAndStandsAfterTheRespawn) {
    play(8, GetParam());
    game::movingCars* walker = patrolOf("MovingPerson");
    ASSERT_NE(walker, nullptr);
    engine::GameObject* figure = nullptr;
    for (auto* c : walker->car->children())
        if (c->name == "Figure") figure = c;
    ASSERT_NE(figure, nullptr);
    auto uprightness = [&] { return glm::dot(figure->transform.rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)); };
    EXPECT_GT(uprightness(), 0.99f);
    headOnInto(*walker);
    ASSERT_TRUE(runUntil([] { return game::crash::crashed; }, 10)) << "no crash into the pedestrian";
    const glm::vec3 busAt = bus()->transform.position();
    seconds(0.2);
    EXPECT_GT(uprightness(), 0.3f) << "down at once, with no stagger";
    EXPECT_LT(uprightness(), 0.99f) << "still upright while falling";
    seconds(0.5);
    EXPECT_LT(uprightness(), 0.25f) << "not down after the fall";
    glm::vec3 head = figure->transform.position() + figure->transform.rotation() * glm::vec3(0, 1.7f, 0);
    glm::vec3 feet = figure->transform.position();
    EXPECT_GT(glm::distance(glm::vec2(head.x, head.z), glm::vec2(busAt.x, busAt.z)),
              glm::distance(glm::vec2(feet.x, feet.z), glm::vec2(busAt.x, busAt.z)))
        << "fell towards the bus";
    ASSERT_TRUE(offered());
    seconds(3);
    EXPECT_LT(uprightness(), 0.25f) << "got up while the bus is held";
    auto* fx = engine.scene().findFirst<content::CrashEffects>();
    ASSERT_TRUE(fx && fx->splash);
    EXPECT_FALSE(fx->splash->splashing()) << "a splash on the road";
    ASSERT_TRUE(respawnByVideo()) << "the respawn video never ran";
    frames(2);
    EXPECT_GT(uprightness(), 0.99f) << "still lying after the respawn";
    EXPECT_FALSE(game::GameStart::failBool);
}

INSTANTIATE_TEST_SUITE_P(Buses, Stumble, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace scenario

// What the bus shows as it is driven, on the shipped levels with real physics: wheels that roll
// and steer, the destination display, sinking in water, and views that stay outside the model.
#include "scenarios/Scenario.h"

#include <cmath>

#include "content/world/BusModels.h"
#include "content/world/DestinationDisplay.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/render/Render.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/services/ads/DesktopAds.h"
#include "game/presentation/BusMotion.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/presentation/RollingWheels.h"
#include "game/world/movingCars.h"

namespace scenario {
namespace {

class BusLooks : public Scenario {
protected:
    game::BusMotion& motion() { return *bus()->getComponent<game::BusMotion>(); }
};

// The roll of a wheel about its own axle, read back from the drawn tyre (radians, -pi..pi).
float yawOf(const engine::GameObject& tyre) {
    glm::vec3 axle = tyre.transform.localRotation.get() * glm::vec3(0, 1, 0);  // the cylinder's axis
    return std::atan2(axle.z, -axle.x);
}

TEST_F(BusLooks, WheelsRollAtTheBusSpeedAndTheFrontOnesSteer) {
    for (int b : {0, 2}) {
        SCOPED_TRACE(b);
        play(1, b);
        drive(1.0f);
        seconds(3);
        auto* vehicle = bus()->getComponent<engine::RaycastVehicle>();
        float speed = vehicle->speedKmh() / 3.6f;
        ASSERT_GT(speed, 3.0f) << "the bus never got going";
        float before = motion().spin();
        frames(1);
        float turned = std::remainder(motion().spin() - before, 6.2831853f);
        float radius = motion().wheels.front().radius;
        EXPECT_NEAR(turned, speed / 60.0f / radius, 0.25f * speed / 60.0f / radius);

        // The shell dips its nose under the brakes.
        drive(0.0f, 0.0f, 1.0f);
        float dip = 0;
        for (int f = 0; f < 24; ++f) {
            frames(1);
            dip = std::max(dip, motion().lean().y);
        }
        EXPECT_GT(dip, 0.5f);
        drive(0.4f, 1.0f);
        seconds(1.0);
        float steer = vehicle->wheels[0].steering;
        // The shell leans out of the bend: a turn toward -X rolls it toward +X.
        EXPECT_GT(motion().lean().x * -steer, 0.0f) << "lean " << motion().lean().x << " for steering " << steer;
        ASSERT_GT(std::abs(steer), 0.05f);
        for (const auto& w : motion().wheels) {
            float yaw = yawOf(*w.tyre);
            if (w.steers) EXPECT_NEAR(yaw, steer, 0.02f) << "a front wheel does not follow the steering";
            else EXPECT_NEAR(yaw, 0.0f, 0.02f) << "a rear wheel steers";
        }
    }
}

// Wipers sweep in the rain and rest in dry weather.
TEST_F(BusLooks, WipersRunOnlyInTheRain) {
    for (int mode : {4, 0}) {
        SCOPED_TRACE(mode);
        startLevel({.level = 2, .mode = mode, .autopilot = false});
        seconds(5);
        ASSERT_EQ(motion().wipers.size(), 2u);
        float widest = 0;
        for (int f = 0; f < 90; ++f) {
            frames(1);
            widest = std::max(widest, glm::angle(motion().wipers[0]->transform.localRotation.get()));
        }
        if (mode == 4) EXPECT_GT(widest, glm::radians(60.0f)) << "no sweep in the rain";
        else EXPECT_LT(widest, 1e-3f) << "wipers moving in the dry";
    }
}

// The display names the next station and moves on at each stop, to the final one.
TEST_F(BusLooks, DestinationDisplayFollowsTheRoute) {
    startLevel({.level = 6, .autopilot = true});
    frames(1);
    auto* display = engine.scene().findFirst<content::world::DestinationDisplay>(false);
    ASSERT_NE(display, nullptr);
    std::vector<std::string> seen;
    ASSERT_TRUE(runUntil(
        [&] {
            if (seen.empty() || seen.back() != display->shown()) seen.push_back(display->shown());
            return game::GameStart::winBool;
        },
        260))
        << "level 6 was not won";
    std::vector<std::string> route = {"Station Road", "Railway Halt", "Hill View", "Orchard", "Town Hall"};
    EXPECT_EQ(seen, route);
}

// At a stop the doors open; when the stop lets the bus go they swing shut again.
TEST_F(BusLooks, DoorsCloseAsTheBusPullsAway) {
    startLevel({.level = 2, .autopilot = true});
    frames(1);
    engine::GameObject* door = nullptr;
    for (auto* shell : bus()->children())
        for (auto* k : shell->children())
            if (k->name == "FrontDoor") door = k;
    ASSERT_NE(door, nullptr);
    const glm::vec3 closed = door->transform.localPosition;
    auto doorsOpen = [&] {
        auto* anim = bus()->getComponent<engine::Animator>();
        return anim && anim->current() == "openDoorBus1" && anim->clipTime() >= 1.0;
    };
    ASSERT_TRUE(runUntil(doorsOpen, 120)) << "no stop opened the doors";
    EXPECT_GT(glm::length(door->transform.localPosition.get() - closed), 0.3f) << "the door did not open";
    auto* rb = bus()->getComponent<engine::Rigidbody>();
    EXPECT_TRUE(rb->isKinematic());
    ASSERT_TRUE(runUntil([&] { return !rb->isKinematic(); }, 20)) << "the stop never let the bus go";
    seconds(1.5);
    EXPECT_LT(glm::length(door->transform.localPosition.get() - closed), 0.01f) << "the door stayed open";
}

// Over water the frozen bus goes down nose first while the fail flow runs as it always does;
// a respawn brings it back up on the road.
TEST_F(BusLooks, BusSinksInWaterAndARespawnLiftsItOut) {
    for (bool respawn : {true, false}) {
        SCOPED_TRACE(respawn ? "respawned" : "declined");
        play(5);
        auto water = tagged("Water");
        ASSERT_FALSE(water.empty());
        glm::vec3 w = water.front()->transform.position();
        placeBus(w, w + glm::vec3(30, 0, 0), 14.0f);
        drive(1.0f);
        ASSERT_TRUE(runUntil([this] { return shown("RespawnPanel"); }, 10));
        drive(0.0f);
        float atCrash = bus()->transform.position().y;
        auto* sink = bus()->getComponent<game::SinkingBus>();
        seconds(1);
        ASSERT_TRUE(sink->sinking());
        EXPECT_LT(bus()->transform.position().y, atCrash - 0.3f) << "the bus did not go down";
        EXPECT_LT(bus()->transform.forward().y, -0.01f) << "nose first";
        if (respawn) {
            ASSERT_TRUE(tap("RespawnBtn"));
            ASSERT_TRUE(runUntil([this] { return !shown(game::DesktopAds::kSkipButton); }, 10));
            frames(2);
            EXPECT_FALSE(sink->sinking());
            EXPECT_FALSE(bus()->getComponent<engine::Rigidbody>()->isKinematic());
            EXPECT_GT(bus()->transform.position().y, -0.3f) << "respawned under the road";
            EXPECT_NEAR(bus()->transform.forward().y, 0.0f, 0.05f);
        } else {
            ASSERT_TRUE(tap("RespawnNoBtn"));
            EXPECT_TRUE(runUntil([this] { return shown("FailPanel"); }, 4));
            seconds(3);
            EXPECT_LT(bus()->transform.position().y, atCrash - 1.5f) << "stopped short of the windows";
        }
    }
}

// What a bus hits is what is drawn: its solid body spans the painted shell, end to end and
// side to side, for every bus.
TEST_F(BusLooks, EveryBusIsSolidWhereItIsDrawn) {
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        play(1, b);
        auto* solid = bus()->getComponent<engine::BoxCollider>();
        ASSERT_TRUE(solid && !solid->isTrigger);
        engine::GameObject* shell = nullptr;
        for (auto* c : bus()->children())
            if (c->name == "Shell") shell = c;
        ASSERT_TRUE(shell && shell->getComponent<engine::MeshRenderer>());
        const auto& mesh = *shell->getComponent<engine::MeshRenderer>()->mesh;
        glm::vec3 lo = solid->center.get() - solid->size.get() * 0.5f,
                  hi = solid->center.get() + solid->size.get() * 0.5f;
        for (int axis : {0, 2}) {
            EXPECT_NEAR(lo[axis], mesh.boundsMin[axis], 0.1f) << "axis " << axis;
            EXPECT_NEAR(hi[axis], mesh.boundsMax[axis], 0.1f) << "axis " << axis;
        }
        // Roof gear may stand a little above the roof.
        EXPECT_GE(mesh.boundsMax.y, hi.y - 0.05f) << "solid above the roof";
        EXPECT_LE(mesh.boundsMax.y, hi.y + 0.3f) << "roof drawn above the solid";
    }
}

// Every bus that rolls off the bank sinks, at a crawl as well as at speed, and the crash comes
// as its drawn nose meets the water.
TEST_F(BusLooks, EveryBusSinksHoweverItRollsIn) {
    struct Run {
        float gap, throttle;
    };
    for (int b = 0; b < 4; ++b)
        for (Run r : {Run{0.5f, 0.15f}, Run{3.0f, 0.3f}, Run{40.0f, 1.0f}}) {
            SCOPED_TRACE("bus " + std::to_string(b) + " from " + std::to_string(r.gap) + " m");
            play(5, b);
            auto water = tagged("Water");
            ASSERT_FALSE(water.empty());
            engine::GameObject& pond = *water.front();
            glm::vec3 w = pond.transform.position();
            glm::vec3 across = glm::normalize(glm::vec3(pond.transform.worldMatrix()[0]));
            float edge = pond.getComponent<engine::BoxCollider>()->size.get().x / 2;
            float half = content::world::busDimensions(b).length / 2;
            placeBus(w, w + across * 60.0f, edge + half + r.gap);
            drive(r.throttle);
            ASSERT_TRUE(runUntil([this] { return shown("RespawnPanel"); }, 30)) << "never met the water";
            float nose = glm::dot(bus()->transform.position() - w, across) - half - edge;
            EXPECT_LT(nose, 0.4f) << "crashed with the drawn nose short of the water";
            drive(0.0f);
            seconds(1);
            EXPECT_TRUE(bus()->getComponent<game::SinkingBus>()->sinking());
        }
}

// A patrolling car's wheels turn by the road it covers, frame by frame.
TEST_F(BusLooks, TrafficWheelsRollWithTheRoadTheyCover) {
    play(8);
    game::RollingWheels* wheels = nullptr;
    for (auto* mc : engine.scene().all<game::movingCars>())
        if (mc->car && mc->car->tag == "MovingCar" && mc->car->isLive())
            wheels = mc->car->getComponent<game::RollingWheels>();
    ASSERT_NE(wheels, nullptr);
    ASSERT_EQ(wheels->wheels.size(), 4u);
    engine::Transform& body = wheels->gameObject().transform;
    float rolled = 0, covered = 0;
    for (int f = 0; f < 30; ++f) {
        glm::vec3 at = body.position();
        float spin = wheels->spin();
        frames(1);
        covered += glm::dot(body.position() - at, body.forward());
        rolled += std::remainder(wheels->spin() - spin, 6.2831853f) * wheels->radius;
    }
    ASSERT_GT(covered, 1.0f) << "the car did not move";
    EXPECT_NEAR(rolled, covered, 0.05f * covered);
}

// No view mounted on a bus starts inside any part of it: each camera, widened by its near
// plane, stays clear of the bounds of every mesh the bus draws.
TEST_F(BusLooks, BusMountedViewsSitOutsideTheModel) {
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        play(1, b);
        std::vector<engine::MeshRenderer*> meshes;
        std::vector<engine::Camera*> cams;
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& g) {
            if (auto* r = g.getComponent<engine::MeshRenderer>(); r && r->mesh) meshes.push_back(r);
            if (auto* c = g.getComponent<engine::Camera>()) cams.push_back(c);
            for (auto* k : g.children()) walk(*k);
        };
        walk(*bus());
        ASSERT_GE(cams.size(), 3u);
        for (engine::Camera* cam : cams) {
            glm::vec3 eye = cam->gameObject().transform.position();
            for (engine::MeshRenderer* r : meshes) {
                const glm::mat4 toMesh = glm::inverse(r->gameObject().transform.worldMatrix());
                glm::vec3 p = glm::vec3(toMesh * glm::vec4(eye, 1.0f));
                float pad = cam->nearPlane * 1.5f;
                bool inside = glm::all(glm::greaterThan(p, r->mesh->boundsMin - pad)) &&
                              glm::all(glm::lessThan(p, r->mesh->boundsMax + pad));
                EXPECT_FALSE(inside) << cam->gameObject().name << " is inside " << r->gameObject().name;
            }
        }
    }
}

// Every bus fills the chase view alike, from the minibus to the double-decker: about a third of
// the picture's height, with the road well ahead showing above its roof.
TEST_F(BusLooks, ChaseViewFramesEveryBusAlike) {
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        play(2, b);
        engine::GameObject* eye = renderingCamera();
        ASSERT_NE(eye, nullptr);
        ASSERT_NE(eye->getComponent<game::ChaseCamera>(), nullptr);
        auto& cam = *eye->getComponent<engine::Camera>();
        const glm::mat4 vp = cam.projection(16.0f / 9.0f) * cam.view();
        auto screenY = [&](glm::vec3 p) {
            glm::vec4 c = vp * glm::vec4(p, 1.0f);
            return c.y / c.w;  // -1 bottom .. 1 top
        };
        // The drawn body: every mesh's bounds, corner by corner.
        float lo = 1e9f, hi = -1e9f;
        std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& g) {
            if (auto* r = g.getComponent<engine::MeshRenderer>(); r && r->mesh)
                for (int k = 0; k < 8; ++k) {
                    glm::vec3 c{k & 1 ? r->mesh->boundsMax.x : r->mesh->boundsMin.x,
                                k & 2 ? r->mesh->boundsMax.y : r->mesh->boundsMin.y,
                                k & 4 ? r->mesh->boundsMax.z : r->mesh->boundsMin.z};
                    float y = screenY(glm::vec3(g.transform.worldMatrix() * glm::vec4(c, 1.0f)));
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
            for (auto* k : g.children())
                if (k->activeSelf()) walk(*k);
        };
        walk(*bus());
        EXPECT_GT((hi - lo) / 2.0f, 0.3f);
        EXPECT_LT((hi - lo) / 2.0f, 0.5f);
        glm::vec3 ahead = glm::vec3(bus()->transform.worldMatrix() * glm::vec4(0.0f, 0.0f, 40.0f, 1.0f));
        EXPECT_GT(screenY(ahead), hi) << "the road ahead is hidden behind the roof";
        EXPECT_LT(screenY(ahead), 1.0f);
    }
}

}  // namespace
}  // namespace scenario

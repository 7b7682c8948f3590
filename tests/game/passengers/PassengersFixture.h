// A small route built in code: a bus with its contact markers, door points and door cameras,
// stations of any kind with their sensors, ring, direction marker and walkers.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "content/assets/Figures.h"
#include "game/passengers/activeArrow.h"
#include "game/passengers/backFind.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/frontFind.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/openDoor.h"
#include "game/passengers/pickDrop.h"
#include "game/passengers/removeBarrier.h"
#include "game/passengers/showArrows.h"
#include "game/passengers/stationFind.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/GameStart.h"

namespace game::passtest {

enum class Kind { Boarding, Alighting, Combined, Empty };

struct Station {
    Kind kind = Kind::Empty;
    GameObject* stage = nullptr;
    GameObject* ring = nullptr;
    GameObject* direction = nullptr;
    stationFind* find = nullptr;
    frontFind* front = nullptr;
    backFind* back = nullptr;
    movePerson* boarder = nullptr;        // boarding-only stop
    dropMove* alighter = nullptr;         // alighting-only stop
    pickDrop* pickWalker = nullptr;       // combined stop, boards
    pickDrop* dropWalker = nullptr;       // combined stop, alights; its object is tagged "DropPerson"
    content::PassengerFigure figure;      // the boarding passenger
    content::PassengerFigure dropFigure;  // the alighting passenger, hidden until placed
    GameObject* kerb = nullptr;           // the alighting destination
};

struct RouteOptions {
    int busKey = 0;              // stored "Bus"
    float dropDistance = 14.0f;  // alighting destination, from door point 0
    bool lastWins = false;       // the last station's alighting walker is marked isComplete
    bool withRing = true;
    bool trailingStage = true;  // an empty stage after the stations, so a stage advance shows
};

class PassengersFixture : public testing_support::SceneFixture {
protected:
    PassengersFixture() { withoutPhysics(); }
    static constexpr float kSpeed = 2.0f;
    static constexpr double kFrame = 1.0 / 60.0;

    GameObject* bus = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* busBox = nullptr;
    engine::BoxCollider* frontMarker = nullptr;
    engine::BoxCollider* backMarker = nullptr;
    GameObject* doorLeaf = nullptr;
    GameObject* chase = nullptr;
    std::vector<GameObject*> doorPoints, doorCams;
    GameObject* doorBtn = nullptr;
    openDoor* door = nullptr;
    GameStart* level = nullptr;
    activeArrow* route = nullptr;
    std::vector<Station> stations;
    GameObject* trailing = nullptr;

    // Route guidance alone: `stages` empty stage objects, one checkpoint, one barrier trigger.
    showArrows* checkpoint = nullptr;
    GameObject* arrow = nullptr;
    std::vector<GameObject*> stageObjects, activators, deactivators, barriers;
    removeBarrier* barrierTrigger = nullptr;

    void buildRoute(std::vector<Kind> kinds, RouteOptions o = {});
    void buildGuidance(int stages);
    // Door opened: both contacts of station i, then the frame in which the stop happens.
    void arrive(std::size_t i) {
        touch(*stations[i].front, *frontMarker);
        touch(*stations[i].back, *backMarker);
        frames(1);
    }
    // Runs whole frames up to game time t.
    void runTo(double t) { frames(static_cast<int>(std::llround((t - now()) / kFrame))); }

    // Like the engine's dispatch: a reaction reaches only live, enabled components.
    static void touch(Component& c, engine::Collider& other) {
        if (c.isLive()) c.onTriggerEnter(other);
    }
    // A collider on an object of its own, carrying `tag`.
    engine::Collider& collider(const std::string& tag);

    double now() { return engine.time().time; }
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 20.0) {
        for (double t = 0; t < maxSeconds; t += kFrame) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    bool held() const { return body->isKinematic(); }
    static bool sameSpot(const GameObject* a, const GameObject* b) {
        return glm::distance(a->transform.position(), b->transform.position()) < 1e-4f;
    }
    static float yawOf(const GameObject* g) {
        glm::vec3 f = g->transform.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

}  // namespace game::passtest

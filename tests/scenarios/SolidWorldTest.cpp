// Every solid thing the player sees stops the bus, and the play area has an edge it cannot cross.
#include "scenarios/Scenario.h"

#include <algorithm>
#include <limits>

#include "content/levels/LevelFile.h"
#include "engine/physics/Physics.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/play/GameStart.h"
#include "game/play/crash.h"

namespace scenario {
namespace {

// What scenery of each kind is called in the built world.
const char* const kKinds[] = {"Building",    "Tree",  "Lamp",  "Shelter", "StopSignPost", "CrossingPost",
                              "BarrierPost", "Hedge", "Fence", "Bench",   "Bound"};

class SolidWorld : public Scenario, public ::testing::WithParamInterface<int> {
protected:
    // Everything solid but the bus and the ground.
    std::vector<engine::GameObject*> solids() {
        std::vector<engine::GameObject*> out;
        for (const auto& o : engine.scene().objects()) {
            auto* box = o->getComponent<engine::BoxCollider>();
            if (o->isLive() && box && !box->isTrigger && o->tag != "Player" && o->name != "GroundCollider")
                out.push_back(o.get());
        }
        return out;
    }
    // What else would end a run early: waiting passengers, traffic, water.
    std::vector<engine::GameObject*> hazards() {
        std::vector<engine::GameObject*> out;
        for (const auto& o : engine.scene().objects()) {
            bool hazard = o->getComponent<game::movePerson>() || o->getComponent<game::pickDrop>() ||
                          o->tag == "MovingCar" || o->tag == "MovingPerson" || o->tag == "Water";
            if (o->isLive() && hazard) out.push_back(o.get());
        }
        return out;
    }
    // Nothing else stands in the bus's way, from 20 m out to the target: no point of its path
    // (the width of a bus) lies on another object's footprint.
    static bool onFootprint(engine::GameObject* o, glm::vec3 q) {
        auto* box = o->getComponent<engine::BoxCollider>();
        if (!box)
            return glm::distance(glm::vec2(q.x, q.z), glm::vec2(o->transform.position().x, o->transform.position().z)) <
                   1.5f;
        glm::vec3 local = glm::vec3(glm::inverse(o->transform.worldMatrix()) * glm::vec4(q, 1.0f)) - box->center.get();
        return std::abs(local.x) < box->size.get().x * 0.5f + 0.5f &&
               std::abs(local.z) < box->size.get().z * 0.5f + 0.5f;
    }
    bool clearRun(engine::GameObject* target, glm::vec3 t, glm::vec3 dir,
                  const std::vector<engine::GameObject*>& others) {
        glm::vec3 side{dir.z, 0, -dir.x};
        for (engine::GameObject* o : others) {
            if (o == target || o->name == "Bound") continue;  // the hedges are the far edge
            for (float back = 0.5f; back <= 20.0f; back += 0.5f)
                for (float lateral = -1.5f; lateral <= 1.5f; lateral += 0.5f)
                    if (onFootprint(o, t - dir * back + side * lateral)) return false;
        }
        return true;
    }
    float busHalfLength() {
        std::vector<engine::BoxCollider*> boxes;
        bus()->getComponentsInChildren(boxes);
        for (auto* c : boxes)
            if (!c->isTrigger && &c->gameObject() == bus()) return c->size.get().z * 0.5f;
        return 0.0f;
    }
    glm::vec2 nearestRoadPoint(const content::LevelFile& lf, glm::vec2 p) {
        glm::vec2 best = p;
        float bestDist = std::numeric_limits<float>::max();
        for (const content::Road& r : lf.roads) {
            auto proj = r.line.project(p);
            if (proj.distance < bestDist) bestDist = proj.distance, best = r.line.at(proj.s).position;
        }
        return best;
    }
};

struct Approach {
    engine::GameObject* target = nullptr;
    glm::vec3 at{0}, dir{0};
};

// Full throttle straight at one of each kind: the bus stops at the object's face. A run that a
// station hold, a waiting passenger or passing traffic cut short says nothing: the next
// candidate of the kind is tried in a fresh level.
TEST_P(SolidWorld, FullThrottleIntoEachKindOfSceneryStopsTheBus) {
    const int level = GetParam();
    auto load = content::loadLevelFile(content::levelFilePath(level));
    ASSERT_TRUE(load) << load.error;
    auto fresh = [&] {
        startLevel({.level = level, .autopilot = false});
        seconds(5);
    };
    fresh();
    const glm::vec3 start = bus()->transform.position();
    int tested = 0;
    for (const char* kind : kKinds) {
        // Objects of this kind the bus can be driven at head-on, nearest the start first. A fresh
        // level builds the same world, so the list is the same, in objects of the new scene.
        auto listCandidates = [&] {
            std::vector<engine::GameObject*> all = solids(), blockers = all;
            for (engine::GameObject* h : hazards()) blockers.push_back(h);
            std::vector<std::pair<float, Approach>> candidates;
            for (engine::GameObject* o : all) {
                if (o->name.rfind(kind, 0) != 0) continue;
                Approach r{o, o->transform.position(), {}};
                glm::vec3 from;
                if (std::string(kind) == "Bound") {
                    // The hedges are long: the point straight out from the start, driven at from inside.
                    auto* box = o->getComponent<engine::BoxCollider>();
                    if (box->size.get().x > box->size.get().z) r.at.x = start.x;
                    else r.at.z = start.z;
                    from = r.at + glm::normalize(glm::vec3(start.x - r.at.x, 0, start.z - r.at.z));
                } else {
                    glm::vec2 road = nearestRoadPoint(*load.level, {r.at.x, r.at.z});
                    from = {road.x, r.at.y, road.y};
                }
                if (glm::distance(glm::vec2(from.x, from.z), glm::vec2(r.at.x, r.at.z)) < 0.5f) continue;
                r.dir = glm::normalize(glm::vec3(r.at.x - from.x, 0, r.at.z - from.z));
                if (clearRun(o, r.at, r.dir, blockers)) candidates.push_back({glm::distance(r.at, start), r});
            }
            std::sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.first < b.first; });
            return candidates;
        };
        std::vector<std::pair<float, Approach>> candidates = listCandidates();
        for (std::size_t k = 0; k < candidates.size() && k < 3; ++k) {
            const Approach& r = candidates[k].second;
            auto* rb = bus()->getComponent<engine::Rigidbody>();
            placeBus(r.at, r.at - r.dir, 14.0f);
            drive(1.0f);
            float furthest = -std::numeric_limits<float>::max();
            for (int f = 0; f < 300; ++f) {
                frames(1);
                furthest = std::max(furthest, glm::dot(bus()->transform.position() - r.at, r.dir));
            }
            drive(0.0f, 0.0f, 1.0f);
            frames(30);
            if (rb->isKinematic() || game::GameStart::failBool) {
                fresh();
                candidates = listCandidates();
                continue;
            }
            // Where the bus's centre stands when its nose meets the object's face.
            auto* box = r.target->getComponent<engine::BoxCollider>();
            float across = std::abs(glm::dot(r.dir, r.target->transform.right())) * box->size.get().x * 0.5f;
            float along = std::abs(glm::dot(r.dir, r.target->transform.forward())) * box->size.get().z * 0.5f;
            float contact = -(across + along + busHalfLength());
            EXPECT_LT(furthest, contact + 1.0f) << "level " << level << ": the bus drove into " << r.target->name;
            EXPECT_GT(furthest, contact - 1.5f) << "level " << level << ": the bus never reached " << r.target->name;
            ++tested;
            break;
        }
    }
    EXPECT_GE(tested, 3) << "too few kinds of scenery could be driven at";
}

INSTANTIATE_TEST_SUITE_P(Levels, SolidWorld, ::testing::Range(1, 21),
                         [](const auto& i) { return "level" + std::to_string(i.param); });

}  // namespace
}  // namespace scenario

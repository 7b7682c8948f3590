// The door camera at every station of every level, for each bus: the door and the walking
// passenger in plain view, with no shelter, sign post or lamp in the way, from outside the bus.
#include "scenarios/Scenario.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/passengers/DoorView.h"
#include "game/play/GameStart.h"

namespace scenario {
namespace {

class DoorViews : public Scenario, public ::testing::WithParamInterface<int> {};

// Sampled rather than solved, so it does not share the camera's own test's mistakes.
bool pointInBox(const engine::BoxCollider& b, glm::vec3 p) {
    glm::vec3 q = glm::vec3(glm::inverse(b.gameObject().transform.worldMatrix()) * glm::vec4(p, 1.0f)) - b.center.get();
    return glm::all(glm::lessThan(glm::abs(q), b.size.get() / 2.0f));
}

// The played level's points of that name, shown or not: its route shows one stage at a time.
std::vector<engine::GameObject*> named(engine::Scene& s, const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (const auto& g : s.objects()) {
        if (g->name != name) continue;
        engine::GameObject* level = g.get();
        while (level && !level->getComponent<game::GameStart>()) level = level->parent();
        if (level && level->isLive()) out.push_back(g.get());
    }
    return out;
}

std::string blocker(engine::Scene& s, glm::vec3 a, glm::vec3 b) {
    for (engine::BoxCollider* box : s.all<engine::BoxCollider>()) {
        if (box->isTrigger || box->attachedRigidbody() || !box->gameObject().isLive()) continue;
        for (int i = 0; i <= 200; ++i)
            if (pointInBox(*box, glm::mix(a, b, i / 200.0f))) return box->gameObject().name;
    }
    return "";
}

TEST_P(DoorViews, SeeTheDoorAndThePassengerAtEveryStation) {
    play(GetParam());
    engine::Scene& s = engine.scene();
    auto stops = named(s, "StopPoint"), waits = named(s, "WaitPoint"), drops = named(s, "DropPoint");
    ASSERT_FALSE(stops.empty());
    ASSERT_EQ(stops.size(), waits.size());
    ASSERT_EQ(stops.size(), drops.size());
    for (int b = 0; b < 4; ++b) {
        engine::GameObject* cam = nullptr;  // hidden until a stop
        for (const auto& g : s.objects())
            if (g->name == "DoorCam" + std::to_string(b)) cam = g.get();
        ASSERT_NE(cam, nullptr);
        auto& view = *cam->getComponent<game::DoorView>();
        engine::GameObject& bus = *cam->parent();
        // The bus is held wherever it touches both markers: anywhere a few metres along the bay.
        for (std::size_t i = 0; i < stops.size() * 3; ++i) {
            engine::GameObject& stop = *stops[i / 3];
            float along = (float(i % 3) - 1.0f) * 2.0f;
            SCOPED_TRACE("bus " + std::to_string(b) + " at stop " + std::to_string(i / 3) + ", " +
                         std::to_string(along) + " m along");
            bus.transform.setPosition(stop.transform.position() + stop.transform.forward() * along);
            bus.transform.setRotation(stop.transform.rotation());
            // Boarding walks start at the wait point; alighting ones end at the drop point.
            for (engine::GameObject* end : {waits[i / 3], drops[i / 3]}) {
                SCOPED_TRACE(end->name);
                glm::vec3 walker = end->transform.position();
                view.aim(walker);
                glm::vec3 eye = cam->transform.position(), up{0, game::DoorView::kEyeHeight, 0};
                glm::vec3 door = view.door->transform.position() + up;
                EXPECT_EQ(blocker(s, eye, door), "") << "between camera and door";
                EXPECT_EQ(blocker(s, eye, walker + up), "") << "between camera and passenger";
                // Both in the picture: in front of the camera, within its cone.
                for (glm::vec3 p : {door, walker + up})
                    EXPECT_GT(glm::dot(glm::normalize(p - eye), cam->transform.forward()),
                              std::cos(glm::radians(26.0f)));
            }
            glm::vec3 eye = cam->transform.position();
            std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& g) {
                if (auto* r = g.getComponent<engine::MeshRenderer>(); r && r->mesh) {
                    glm::vec3 p = glm::vec3(glm::inverse(g.transform.worldMatrix()) * glm::vec4(eye, 1.0f));
                    EXPECT_FALSE(glm::all(glm::greaterThan(p, r->mesh->boundsMin - 0.1f)) &&
                                 glm::all(glm::lessThan(p, r->mesh->boundsMax + 0.1f)))
                        << "inside " << g.name;
                }
                for (auto* k : g.children()) walk(*k);
            };
            walk(bus);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DoorViews, ::testing::Range(1, 21));

}  // namespace
}  // namespace scenario

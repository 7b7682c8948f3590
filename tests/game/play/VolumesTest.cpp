// Warning volumes, respawn triggers and the exit-point collision rule: each reacts to the bus only.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "game/play/Respawn.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/play/ignoreCollision.h"

namespace {

using engine::GameObject;
using engine::Scene;

// Records the pairs the game asks to stop colliding.
class RecordingWorld final : public engine::PhysicsWorld {
public:
    // Pairs in call order, first and second argument as passed. The pointers are borrowed from the
    // scene, so read them while its objects exist.
    std::vector<std::pair<engine::Collider*, engine::Collider*>> ignored;
    void step(Scene&, float) override {}
    void ignoreCollision(engine::Collider& a, engine::Collider& b, bool ignore) override {
        // Calls that turn collisions back on are not recorded, so the list shows requests to
        // ignore and not the current state of a pair.
        if (ignore) ignored.emplace_back(&a, &b);
    }
    void clear() override {}
    const char* name() const override { return "recording"; }
};

// Bus and car differ in their tag, "Player" against "MovingCar", and both have a box collider. The
// tests call the trigger and collision handlers directly with one or the other, so no physics step
// is needed.
class VolumesTest : public testing_support::SceneFixture {
protected:
    GameObject *bus = nullptr, *car = nullptr, *panel = nullptr;
    engine::MeshRenderer* marker = nullptr;
    game::WarningScript *warning = nullptr, *later = nullptr;
    game::crash* detector = nullptr;
    std::vector<game::Respawn*> triggers;
    std::vector<GameObject*> points;

    void SetUp() override {
        build([this](Scene& s) {
            bus = &s.create("Bus");
            bus->tag = "Player";
            bus->addComponent<engine::Rigidbody>();
            bus->addComponent<engine::BoxCollider>();
            detector = &bus->addComponent<game::crash>();
            car = &s.create("Car");
            car->tag = "MovingCar";
            car->addComponent<engine::BoxCollider>();
            panel = &s.create("WarningPanel");
            panel->setActive(false);
            GameObject& volume = s.create("WarningVolume");
            warning = &volume.addComponent<game::WarningScript>();
            warning->warningPannel = panel;
            // The marker is a child of the volume and starts disabled, so the enabled flag seen
            // later can only come from the volume's own handler.
            marker = &s.create("Marker", &volume).addComponent<engine::MeshRenderer>();
            marker->enabled = false;
            s.create("Sign", &volume).addComponent<engine::MeshRenderer>();
            // Created after the first volume and given no panel. It takes over the static
            // instance, so the warning test also shows that a volume works on its own panel and
            // marker and not through instance.
            later = &s.create("LaterVolume").addComponent<game::WarningScript>();
            for (const char* n : {"A", "B"}) {
                GameObject& p = s.create(std::string("Point") + n);
                points.push_back(&p);
                auto& t = s.create(std::string("Trigger") + n).addComponent<game::Respawn>();
                t.triggeredSpawnPoint = &p;
                triggers.push_back(&t);
            }
        });
        // One frame lets the components wake and find each other before a test calls their
        // handlers.
        frames(1);
    }
    // Dereferences the lookup unchecked, so pass only objects that have a BoxCollider, here the
    // bus and the car.
    engine::Collider& of(GameObject* g) { return *g->getComponent<engine::BoxCollider>(); }
};

TEST_F(VolumesTest, WarningShowsPanelAndMarkerOnlyWhileTheBusIsInside) {
    EXPECT_EQ(game::WarningScript::instance, later);  // the volume that woke last
    warning->onTriggerEnter(of(car));
    EXPECT_FALSE(panel->isLive());
    EXPECT_FALSE(marker->enabled);
    warning->onTriggerEnter(of(bus));
    EXPECT_TRUE(panel->isLive());
    EXPECT_TRUE(marker->enabled);
    warning->onTriggerExit(of(car));
    EXPECT_TRUE(panel->isLive());
    warning->onTriggerExit(of(bus));
    EXPECT_FALSE(panel->isLive());
    EXPECT_FALSE(marker->enabled);
}

TEST_F(VolumesTest, TheLastRespawnTriggerPassedGivesThePoint) {
    const char* passes[] = {"A", "B", "A"};
    // The letter gives the index: 'A' - 'A' is 0 and 'B' - 'A' is 1. Going back through A after B
    // must win, so the last pass counts and not the furthest trigger.
    for (const char* p : passes) triggers[p[0] - 'A']->onTriggerEnter(of(bus));
    EXPECT_EQ(detector->carSpawningPoint, points[0]);
    // Trigger B keeps its own point even though the bus has since taken A's; the two values are
    // separate.
    EXPECT_EQ(triggers[1]->currentSpawnPoint, points[1]);
    triggers[1]->onTriggerEnter(of(car));  // traffic passing changes nothing
    EXPECT_EQ(detector->carSpawningPoint, points[0]);
    EXPECT_EQ(triggers[1]->bus, detector);
}

TEST_F(VolumesTest, TouchingAnExitPointStopsCollisionsWithTheExitPoints) {
    auto world = std::make_unique<RecordingWorld>();
    // Ownership moves to the engine below, so this plain pointer is kept to read the recorded
    // pairs afterwards.
    RecordingWorld* w = world.get();
    engine.setPhysics(std::move(world));
    GameObject& exits = scene().create("ExitPoints");
    auto& exitBox = exits.addComponent<engine::BoxCollider>();
    GameObject& exitTagged = scene().create("Exit");
    // Only this object carries the "exit" tag, and it has no collider. The collider to ignore must
    // therefore come from rule.exitpoints and not from the object touched.
    exitTagged.tag = "exit";
    auto& rule = bus->addComponent<game::ignoreCollision>();
    rule.exitpoints = &exits;
    // The car goes first and must add nothing; the tagged object then adds the single pair
    // expected below.
    for (GameObject* g : {car, &exitTagged}) {
        engine::Collision hit;
        hit.gameObject = g;
        rule.onCollisionEnter(hit);
    }
    ASSERT_EQ(w->ignored.size(), 1u);
    EXPECT_EQ(w->ignored[0].first, &exitBox);
    EXPECT_EQ(w->ignored[0].second, &of(bus));
}

}  // namespace

// "DemoTraffic": a patrolling car, a figure, a crossing barrier and a train run started by the bus;
// a scripted crash freezes it all, a respawn lets the traffic move again.
#include <cmath>
#include <cstdio>

#include <glm/gtc/constants.hpp>

#include "content/EventProbe.h"
#include "content/assets/Meshes.h"
#include "demos/BuiltinScenes.h"
#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/world/OffsetVal.h"
#include "game/world/moveTrain.h"
#include "game/world/movingCars.h"
#include "game/world/stopPerson.h"
#include "game/world/trainAnim.h"
#include "content/scenes/ScreenshotKey.h"

namespace content {

using engine::GameObject;
using engine::Scene;

namespace {

// Seconds on the engine's clock, not counted from the start of the bus.
constexpr double kCrashAt = 12.0;
constexpr double kRespawnAt = 20.0;
constexpr float kBusSpeed = 6.0f;
// The bus is 10 long, so its front rests at z = 50, while the near side of the train on its line
// at z = 60 is at 58.5.
constexpr float kBusStopZ = 45.0f;     // short of the level crossing
// With the depth below, the volume covers z from 28 to 32.
constexpr float kTriggerZ = 30.0f;     // the train trigger's centre on the road
constexpr float kTriggerDepth = 4.0f;  // along the road

// Drives the bus up the road and stages the crash and the respawn. Where no physics world
// reports the bus entering the train trigger, it hands the trigger the entry itself, once,
// when the bus is well inside the volume; with a physics world the run has started by then.
class TrafficDirector : public engine::Component {
public:
    // The bus, its collider and the train must be set before the first update, which uses them
    // unchecked; probe alone may stay null.
    GameObject* bus = nullptr;
    engine::Collider* busCollider = nullptr;
    game::moveTrain* train = nullptr;
    EventProbe* probe = nullptr;

    void update() override {
        auto& t = bus->transform;
        glm::vec3 p = t.position();
        // The minimum makes the bus arrive exactly and then stay: from z = 0 at 6 units per second
        // it reaches 45 after 7.5 seconds.
        p.z = std::min(kBusStopZ, p.z + kBusSpeed * time().dt());
        t.setPosition(p);
        // The bus centre is at 29 after about 4.8 seconds. Its front touched the volume at 28 a
        // second earlier, so a physics world has had time to report the entry first.
        if (!entered_ && p.z >= kTriggerZ - 1.0f) {
            // Set whether or not the script has to step in, so the question is asked once and a
            // run that has ended is not started again.
            entered_ = true;
            if (!train->moveTrainBool) {
                say("bus in the train trigger (entry handed over by the script)");
                train->onTriggerEnter(*busCollider);
            }
        }
        // The small allowance keeps rounding in the summed frame times from pushing an event due
        // at 12.0 into the next frame.
        const double now = time().time + engine::Time::kEpsilon;
        if (!crashed_ && now >= kCrashAt) {
            crashed_ = true;
            say("crash: scripted traffic freezes");
            // The flag reads the other way round from its name: true holds the cars and false lets
            // them go. It is static, so it acts without a reference to the patrol.
            game::movingCars::moveCarBool = true;
        }
        if (!respawned_ && now >= kRespawnAt) {
            respawned_ = true;
            say("respawn: traffic moves again, the figure stays still");
            game::movingCars::moveCarBool = false;
            // Clearing the flag comes first, so that moveCar runs with the freeze already lifted.
            if (game::movingCars::instance) game::movingCars::instance->moveCar();
        }
    }

private:
    void say(const std::string& line) const {
        if (probe) probe->say(line);
    }
    // One-shot latches: their conditions stay true once reached, so without them the events would
    // repeat in each later frame.
    bool entered_ = false;
    bool crashed_ = false;
    bool respawned_ = false;
};

// Makes a visible box without a collider; callers add one where the object has to be touched.
GameObject& solid(Scene& s, const char* name, glm::vec3 size, glm::vec4 color, glm::vec3 pos,
                  GameObject* parent = nullptr) {
    GameObject& g = s.create(name, parent);
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = box(size);
    r.material = material(color);
    g.transform.localPosition = pos;
    return g;
}

// The clip is a function of the object and the time within the clip, so f sets the pose directly.
// It starts playing at once and repeats, so f should end in the pose it begins with.
engine::Animator& loopClip(GameObject& g, const char* name, double length, std::function<void(GameObject&, double)> f) {
    auto& a = g.addComponent<engine::Animator>();
    a.clips[name] = {length, true, std::move(f)};
    a.play(name);
    return a;
}

std::string xz(const GameObject& g) {
    char buf[48];
    glm::vec3 p = g.transform.position();
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", p.x, p.z);
    return buf;
}

// The ground, the road and a canal beside it whose surface flows.
void buildGrounds(Scene& s) {
    GameObject& ground = s.create("Ground");
    auto& gr = ground.addComponent<engine::MeshRenderer>();
    gr.mesh = plane({300, 300}, {30, 30});
    gr.material = material({0.36f, 0.55f, 0.30f, 1});
    gr.isStatic = true;
    ground.addComponent<engine::BoxCollider>().size = {300, 0.2f, 300};
    ground.transform.localPosition = {0, -0.1f, 50};

    GameObject& road = s.create("Road");
    auto& rr = road.addComponent<engine::MeshRenderer>();
    rr.mesh = plane({10, 140});
    rr.material = material({0.22f, 0.22f, 0.24f, 1});
    rr.isStatic = true;
    road.transform.localPosition = {0, 0.01f, 50};

    // Covers x from -15 to -9, clear of the road's edge at -5. It is not marked static, unlike the
    // ground and the road.
    GameObject& canal = s.create("Canal");
    auto& cr = canal.addComponent<engine::MeshRenderer>();
    cr.mesh = plane({6, 140}, {1, 20});
    cr.material = material({0.20f, 0.42f, 0.70f, 1});
    canal.transform.localPosition = {-12, 0.02f, 50};
    canal.addComponent<game::OffsetVal>().scrollSpeed = -0.5f;
}

// A train that crosses ahead of the bus once the bus reaches the trigger.
game::moveTrain& buildTrain(Scene& s) {
    GameObject& train = solid(s, "Train", {12.0f, 3.5f, 3.0f}, {0.3f, 0.3f, 0.35f, 1}, {-25, 1.75f, 60});
    // Hidden until the run starts. The moveTrain component therefore sits on the trigger, which
    // stays active, and not on the train.
    train.setActive(false);
    GameObject& trainEnd = s.create("TrainEnd");
    // Differs from the train's start in x alone, so the path runs straight across the road.
    trainEnd.transform.localPosition = {20, 1.75f, 60};
    GameObject& trigger = s.create("TrainTrigger");
    trigger.transform.localPosition = {0, 1.5f, kTriggerZ};
    auto& triggerBox = trigger.addComponent<engine::BoxCollider>();
    triggerBox.isTrigger = true;
    triggerBox.size = {10, 3, kTriggerDepth};
    auto& run = trigger.addComponent<game::moveTrain>();
    run.cube = &trainEnd;
    run.train = &train;
    return run;
}

// The watches keep references to objects of the scene, so these must live as long as the probe.
// The returned reference lets the director print through the same probe.
EventProbe& addProbe(Scene& s, GameObject& car, GameObject& train, game::movingCars& patrol, game::moveTrain& run,
                     engine::Animator& armAnim, engine::Animator& figureAnim) {
    auto* probe = &s.create("EventProbe").addComponent<EventProbe>();
    probe->every(2.0, [&car, &train, &patrol] {
        return "car " + xz(car) + " heading for waypoint " + std::to_string(patrol.indexCube) + " | train " +
               xz(train) + (train.isLive() ? " shown" : " hidden");
    });
    probe->watch("train run starts: train shown", [&run] { return run.moveTrainBool; });
    // moveTrainBool is false before the run as well as after it, so the end counts only once a run
    // has been seen.
    probe->watch("train run ends: train hidden short of its end point", [&run, started = false]() mutable {
        started = started || run.moveTrainBool;
        return started && !run.moveTrainBool;
    });
    probe->watch("crossing barrier drops for the car", [&armAnim] { return armAnim.isPlaying("BarrierDown"); });
    probe->watch("traffic frozen: car held, figure stopped", [] { return game::stopPerson::isStop; });
    probe->watch("figure animation stopped", [&figureAnim] { return !figureAnim.enabled; });
    return *probe;
}

void build(Scene& s, bool printEvents) {
    GameObject& sun = s.create("Sun");
    sun.addComponent<engine::DirectionalLight>();
    sun.transform.setEulerAngles({50, -30, 0});

    buildGrounds(s);

    GameObject& bus = solid(s, "Bus", {2.5f, 3.0f, 10.0f}, {0.95f, 0.75f, 0.10f, 1}, {0, 1.5f, 0});
    bus.tag = game::tags::Player;
    // Kinematic, so the physics does not pull against the positions the director sets.
    bus.addComponent<engine::Rigidbody>().setKinematic(true);  // driven by the script
    auto& busCollider = bus.addComponent<engine::BoxCollider>();
    busCollider.size = {2.5f, 3.0f, 10.0f};

    GameObject& cam = s.create("MainCamera");
    cam.tag = game::tags::MainCamera;
    cam.addComponent<engine::Camera>();
    auto& chase = cam.addComponent<game::ChaseCamera>();
    chase.target = &bus;

    // A car patrolling the service lane, three waypoints, back and forth.
    std::vector<GameObject*> cubes;
    // The order of creation is the waypoint order, and the probe prints the index into this list.
    // The car starts at z = 0, short of the first point.
    for (float z : {10.0f, 40.0f, 70.0f}) {
        GameObject& c = s.create("PatrolPoint");
        c.transform.localPosition = {12, 0.8f, z};
        cubes.push_back(&c);
    }
    GameObject& car = solid(s, "TrafficCar", {2.0f, 1.6f, 4.2f}, {0.75f, 0.12f, 0.12f, 1}, {12, 0.8f, 0});
    car.tag = game::tags::MovingCar;
    car.addComponent<engine::Rigidbody>().setKinematic(true);
    car.addComponent<engine::BoxCollider>().size = {2.0f, 1.6f, 4.2f};
    // The height swings between 0.98 and 1.02. Over the clip's 0.5 seconds the sine's argument
    // grows by two pi, one full wave, so the loop has no jump.
    loopClip(car, "Idle", 0.5, [](GameObject& g, double t) {
        g.transform.localScale = {1, 1.0f + 0.02f * static_cast<float>(std::sin(t * 4 * glm::pi<double>())), 1};
    });
    auto& patrol = s.create("Patrol").addComponent<game::movingCars>();
    patrol.car = &car;
    patrol.cubes = cubes;
    patrol.speed = 8.0f;

    // A crossing barrier on the service lane that drops when the car arrives.
    GameObject& barrierPost = solid(s, "BarrierPost", {0.3f, 1.2f, 0.3f}, {0.9f, 0.9f, 0.9f, 1}, {16, 0.6f, 25});
    // The position is relative to the post at x = 16: the arm's centre lies at 13.5 and it spans
    // 11 to 16, across the car's lane at 12.
    GameObject& arm = solid(s, "BarrierArm", {5.0f, 0.2f, 0.2f}, {0.9f, 0.1f, 0.1f, 1}, {-2.5f, 0.6f, 0}, &barrierPost);
    auto& armAnim = arm.addComponent<engine::Animator>();
    // The angle falls evenly from 80 degrees at the start through 40 at 0.75 seconds to level at
    // 1.5. The clip does not loop, so the arm comes down once per play.
    armAnim.clips["BarrierDown"] = {1.5, false, [](GameObject& g, double t) {
                                        g.transform.setEulerAngles({0, 0, 80.0f * static_cast<float>(1.0 - t / 1.5)});
                                    }};
    GameObject& crossing = s.create("CrossingTrigger");
    // Centred on the lane at the barrier's z; the volume covers x from 10 to 14 and z from 24 to
    // 26.
    crossing.transform.localPosition = {12, 1, 25};
    auto& crossingBox = crossing.addComponent<engine::BoxCollider>();
    crossingBox.isTrigger = true;
    crossingBox.size = {4, 3, 2};
    auto& barrier = crossing.addComponent<game::trainAnim>();
    barrier.barrier = &arm;
    barrier.animation = "BarrierDown";

    // A figure at the kerb; it stops for good once traffic has frozen.
    GameObject& figure = solid(s, "Pedestrian", {0.6f, 1.8f, 0.4f}, {0.2f, 0.3f, 0.8f, 1}, {6.5f, 0.9f, 20});
    figure.tag = game::tags::MovingPerson;
    // Swings to 30 degrees at 0.5 seconds and to -30 at 1.5, back at zero after 2, so the loop
    // joins smoothly.
    auto& figureAnim = loopClip(figure, "LookAround", 2.0, [](GameObject& g, double t) {
        g.transform.setEulerAngles({0, 30.0f * static_cast<float>(std::sin(t * glm::pi<double>())), 0});
    });
    s.create("PedestrianStop").addComponent<game::stopPerson>().person = &figure;

    game::moveTrain& run = buildTrain(s);
    GameObject& train = *run.train;

    // Null when events are not printed; the director checks for that before it speaks.
    EventProbe* probe = printEvents ? &addProbe(s, car, train, patrol, run, armAnim, figureAnim) : nullptr;

    // Made last, as it needs the bus, the train run and the probe.
    auto& director = s.create("TrafficDirector").addComponent<TrafficDirector>();
    director.bus = &bus;
    director.busCollider = &busCollider;
    director.train = &run;
    director.probe = probe;
}

}  // namespace

void registerTrafficDemo(engine::Engine& engine, bool printEvents) {
    engine.registerScene("DemoTraffic", [printEvents](Scene& s) {
        build(s, printEvents);
        addScreenshotKey(s);
    });
}

}  // namespace content

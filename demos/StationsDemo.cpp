// "DemoStations": a scripted drive along one station of each kind, ending at the winning stop.
#include <set>
#include <utility>

#include "content/EventProbe.h"
#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "demos/BuiltinScenes.h"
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
#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "engine/ui/Widgets.h"
#include "content/scenes/ScreenshotKey.h"

namespace content {

using engine::BoxCollider;
using engine::GameObject;
using engine::Scene;
namespace ui = engine::ui;

namespace {

// Units per second: update multiplies it by the frame time.
constexpr float kBusSpeed = 10.0f;
constexpr float kWalkSpeed = 2.0f;

// Drives the bus straight down the road whenever it is free, and stands in for the physics
// world's trigger reports: a sensor the bus starts to overlap hears about it once. With a
// physics world that reports too, each reaction may hear twice; every one used here is
// idempotent (latches, hides) or reacts only while its object is live, so nothing changes.
class ScriptedDrive : public engine::Component {
public:
    // While this is null, update does nothing.
    GameObject* bus = nullptr;
    float speed = kBusSpeed;
    // Lies beyond the final stop at z = 220, so it is a station that has to hold the bus there,
    // not this limit.
    float endZ = 260.0f;

    void update() override {
        if (!bus || !bus->isLive()) return;
        auto* rb = bus->getComponent<engine::Rigidbody>();
        // A kinematic body is the sign that the bus is being held, so the drive needs no link to
        // the stations. The limit is tested before the move, so the bus may pass endZ by up to one
        // frame's travel.
        if (rb && !rb->isKinematic() && bus->transform.position().z < endZ)
            bus->transform.translate(bus->transform.forward() * speed * time().dt());
        // Runs after the move, so it tests this frame's position, and also while the bus is held,
        // so that a sensor which comes to the standing bus is noticed too.
        relay();
    }

private:
    struct Box {
        glm::vec3 lo, hi;
    };
    // Axis-aligned is enough: nothing in this scene turns.
    static Box boxOf(const BoxCollider& c) {
        // Rotation and scale are left out. The boarders are created with a quarter turn, but their
        // sensors are square in plan and centred on the vertical axis, so the box comes out the
        // same.
        glm::vec3 mid = c.gameObject().transform.position() + c.center.get();
        return {mid - c.size.get() * 0.5f, mid + c.size.get() * 0.5f};
    }
    // Boxes overlap when their ranges meet on all three axes. The limits are inclusive, so faces
    // that just touch already count.
    static bool overlap(const Box& a, const Box& b) {
        return glm::all(glm::lessThanEqual(a.lo, b.hi)) && glm::all(glm::lessThanEqual(b.lo, a.hi));
    }
    // Climbs the parent chain starting at g itself, so root counts as lying within root.
    static bool within(const GameObject* g, const GameObject* root) {
        for (; g; g = g->parent())
            if (g == root) return true;
        return false;
    }

    // Builds the set of sensor and bus collider pairs that overlap now and compares it with last
    // frame's set; a pair that is new is an entry. The colliders are gathered afresh in each call,
    // so nothing depends on what was there a frame ago.
    void relay() {
        std::vector<BoxCollider*> mine;
        bus->getComponentsInChildren(mine);
        std::vector<BoxCollider*> all;
        scene().findAll(all);
        std::set<std::pair<BoxCollider*, BoxCollider*>> now;
        for (BoxCollider* t : all) {
            // Skips solid and disabled colliders, and triggers carried by the bus, which would
            // otherwise overlap it all the time.
            if (!t->isTrigger || !t->enabled || within(&t->gameObject(), bus)) continue;
            Box tb = boxOf(*t);
            for (BoxCollider* m : mine) {
                if (!m->enabled || !overlap(tb, boxOf(*m))) continue;
                // Recorded before the test for an old contact, because a lasting overlap has to be
                // in the new set as well; left out, it would be reported as a fresh entry in the
                // next frame but one.
                now.insert({t, m});
                if (touching_.count({t, m})) continue;
                // The sensor hears about each bus collider separately, the body and both markers,
                // and gets that collider as the argument, so a receiver can tell them apart by
                // tag.
                for (auto& c : t->gameObject().components())
                    if (c->isLive() && c->started()) c->onTriggerEnter(*m);
            }
        }
        // Replacing the whole set drops the pairs that have parted, so a bus that leaves and comes
        // back is reported again.
        touching_ = std::move(now);
    }

    // Last frame's overlaps, sensor first. The pointers serve as keys and are not dereferenced
    // from here.
    std::set<std::pair<BoxCollider*, BoxCollider*>> touching_;
};

// The position is relative to the parent. Parts of the bus pass false for isStatic because they
// move with it.
GameObject& solid(Scene& s, const std::string& name, GameObject* parent, glm::vec3 at, glm::vec3 size, glm::vec4 color,
                  bool isStatic = true) {
    GameObject& g = s.create(name, parent);
    g.transform.localPosition = at;
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = box(size);
    r.material = material(color);
    r.isStatic = isStatic;
    return g;
}

BoxCollider& sensor(GameObject& g, glm::vec3 size, glm::vec3 center = {0, 0, 0}) {
    auto& c = g.addComponent<BoxCollider>();
    c.isTrigger = true;
    c.size = size;
    c.center = center;
    return c;
}

// The parts of the bus that stations and walkers need. makeBus fills all but doorBtn, which build
// sets before it makes the first station.
struct Rig {
    GameObject* bus = nullptr;
    GameObject* chase = nullptr;
    GameObject* doorCam = nullptr;
    GameObject* doorPoint = nullptr;
    GameObject* doorBtn = nullptr;
    // Four equal entries, matching the four equal buses given to GameStart: any index from 0 to 3
    // finds the same door.
    std::vector<GameObject*> points() const { return {doorPoint, doorPoint, doorPoint, doorPoint}; }
    std::vector<GameObject*> cams() const { return {doorCam, doorCam, doorCam, doorCam}; }
};

// A stand-in for every bus model: one body, one door, all four door clips.
Rig makeBus(Scene& s) {
    Rig r;
    GameObject& bus = s.create("Bus");
    bus.tag = game::tags::Player;
    r.bus = &bus;
    bus.addComponent<engine::Rigidbody>().mass = 9000.0f;
    auto& body = bus.addComponent<BoxCollider>();
    // Centre 1.7 and height 3 put the body from 0.2 to 3.2 above the bus origin, and its ends at z
    // = -5 and 5. The shell below repeats these numbers so that what is seen matches what
    // collides.
    body.size = {2.5f, 3.0f, 10.0f};
    body.center = {0, 1.7f, 0};
    GameObject& shell = solid(s, "Shell", &bus, {0, 1.7f, 0}, {2.5f, 3.0f, 10.0f}, {0.95f, 0.75f, 0.10f, 1}, false);
    auto& sr = *shell.getComponent<engine::MeshRenderer>();
    sr.blobShadow = true;
    sr.blobRadius = 5.0f;

    // The markers reach from 4 to 5 units out along z, flush with the ends of the body. Their tags
    // name the end they stand for.
    for (auto [name, tag, z] :
         {std::tuple{"FrontMarker", "FrontCube", 4.5f}, std::tuple{"BackMarker", "BackCube", -4.5f}}) {
        GameObject& m = s.create(name, &bus);
        m.tag = tag;
        m.transform.localPosition = {0, 1.0f, z};
        m.addComponent<BoxCollider>().size = {1, 1, 1};
    }

    // Hinge on the front edge of the doorway; the leaf reaches back along the side.
    GameObject& hinge = s.create("DoorHinge", &bus);
    // The leaf is 1.2 long and centred 0.6 behind the hinge, so it covers z from 2.3 to 3.5. Its
    // middle, 2.9, is the z of DoorPoint below; move them together.
    hinge.transform.localPosition = {1.3f, 1.5f, 3.5f};
    solid(s, "DoorLeaf", &hinge, {0, 0, -0.6f}, {0.08f, 2.4f, 1.2f}, {0.25f, 0.30f, 0.35f, 1}, false);
    addDoorClips(bus, {&hinge}, -90.0f);

    r.doorPoint = &s.create("DoorPoint", &bus);
    r.doorPoint->transform.localPosition = {1.45f, 0, 2.9f};
    r.doorCam = &s.create("DoorCam", &bus);
    r.doorCam->transform.localPosition = {8.0f, 3.5f, 10.0f};
    // The bus still stands at the origin here, so the door has the same coordinates in the world
    // and on the bus. Moving the bus before this line would aim the camera elsewhere.
    r.doorCam->transform.lookAt({1.5f, 1.0f, 2.9f});
    // The higher depth puts this view over the chase camera while both are live; it starts
    // switched off.
    r.doorCam->addComponent<engine::Camera>().depth = 1.0f;
    r.doorCam->setActive(false);

    r.chase = &s.create("MainCamera");
    r.chase->tag = game::tags::MainCamera;
    r.chase->addComponent<engine::Camera>();
    r.chase->addComponent<game::ChaseCamera>();
    return r;
}

// A template because it relies on the walkers having the same field names, not on a shared base
// class. The person may be another object than the one that carries the walker, as it is for
// alighting passengers.
template <class W>
void outfit(W& w, GameObject* person, const Rig& r) {
    w.person = person;
    w.rccCam = r.chase;
    w.cube = r.points();
    w.busCam = r.cams();
    w.speed = kWalkSpeed;
}

// Members stay null where the station has no such passenger; dropWalker is set just for a station
// that both picks up and drops.
struct Stop {
    GameObject* stage = nullptr;
    GameObject* boarder = nullptr;   // figure that boards
    GameObject* alighter = nullptr;  // figure that alights
    game::pickDrop* dropWalker = nullptr;
};

// A bay centred on z: the sensors sit so that the bus's markers reach both at once.
Stop makeStation(Scene& s, const Rig& r, const std::string& name, float z, bool pick, bool drop, bool wins,
                 glm::vec3 dropAt) {
    Stop st;
    // The stage itself stays at the origin, so the local positions of its children can be read as
    // places along the road.
    st.stage = &s.create(name);
    GameObject* stage = st.stage;
    solid(s, name + "Kerb", stage, {5.0f, 0.07f, z}, {4.0f, 0.15f, 16.0f}, {0.62f, 0.62f, 0.60f, 1});
    solid(s, name + "Shelter", stage, {7.2f, 1.3f, z - 2.0f}, {0.6f, 2.6f, 5.0f}, {0.30f, 0.55f, 0.75f, 1});

    GameObject& ring = s.create(name + "Ring", stage);
    ring.tag = "Ring";
    ring.transform.localPosition = {0, 0.03f, z};
    auto& rr = ring.addComponent<engine::MeshRenderer>();
    rr.mesh = content::ring(4.2f, 4.8f, 0.04f);
    rr.material = unlit({1.0f, 0.85f, 0.1f, 1});
    GameObject& dir = s.create(name + "Direction", stage);
    dir.transform.localPosition = {0, 0.05f, z - 14.0f};
    auto& dr = dir.addComponent<engine::MeshRenderer>();
    dr.mesh = arrow(4.0f, 2.0f);
    dr.material = unlit({0.2f, 0.9f, 0.3f, 1});

    GameObject& front = s.create(name + "FrontSensor", stage);
    // For z = 40 this sensor covers 43.5 to 45.5 and the rear one 34.5 to 36.5. The front marker's
    // leading face is at bus z + 5 and the rear marker's at bus z - 4, so both arrive when the bus
    // is at 38.5.
    front.transform.localPosition = {0, 1.5f, z + 4.5f};
    sensor(front, {4, 3, 2});
    front.addComponent<game::frontFind>();
    GameObject& back = s.create(name + "BackSensor", stage);
    back.transform.localPosition = {0, 1.5f, z - 4.5f};
    sensor(back, {4, 3, 2});
    back.addComponent<game::backFind>();

    auto& find = s.create(name + "Stop", stage).addComponent<game::stationFind>();
    find.direction = &dir;
    // Copied from the rig now, so the button must already be in it when the station is made.
    find.doorBtn = r.doorBtn;
    find.pick = pick;
    find.drop = drop;

    GameObject& kerbPoint = s.create(name + "Destination", stage);
    kerbPoint.transform.localPosition = dropAt;

    if (pick) {
        PassengerFigure f = makePassenger(s, name + "Boarder", stage, {.shirt = {0.85f, 0.25f, 0.20f, 1}});
        f.root->transform.localPosition = {4.5f, 0.15f, z + 1.0f};
        // Turned from facing along the road to facing the bay, where the bus stops.
        f.root->transform.setEulerAngles({0, -90, 0});
        sensor(*f.root, {0.8f, 1.8f, 0.8f}, {0, 0.9f, 0});
        st.boarder = f.root;
        // Where the station also drops, both passengers use pickDrop, told apart by pickP and
        // dropP; a station that just picks up uses movePerson.
        if (drop) {
            auto& w = f.root->addComponent<game::pickDrop>();
            outfit(w, f.root, r);
            w.pickP = true;
        } else {
            outfit(f.root->addComponent<game::movePerson>(), f.root, r);
        }
    }
    if (drop) {
        PassengerFigure f = makePassenger(s, name + "Alighter", stage, {.shirt = {0.30f, 0.70f, 0.35f, 1}});
        f.root->setActive(false);  // inside the bus until the door opens
        st.alighter = f.root;
        // The walker's own object lies in the bay, where the stopping bus covers it.
        GameObject& rider = s.create(name + "Rider", stage);
        rider.transform.localPosition = {0, 1.0f, z};
        if (pick) {
            rider.tag = game::tags::DropPerson;
            sensor(rider, {1, 1, 1});
            auto& w = rider.addComponent<game::pickDrop>();
            outfit(w, f.root, r);
            w.dropP = true;
            w.cubeDrop = &kerbPoint;
            st.dropWalker = &w;
        } else {
            auto& w = rider.addComponent<game::dropMove>();
            outfit(w, f.root, r);
            w.cubeDrop = &kerbPoint;
            // The win flag is passed on in this branch alone, so wins has no effect at a station
            // that also picks up or does not drop.
            w.isComplete = wins;
        }
    }
    return st;
}

// One watch that, once it has held, keeps reporting true: its line is printed once.
std::function<bool()> once(std::function<bool()> cond) {
    // After the first true result cond is not called again. The latch is stored in the returned
    // function, so each watch needs its own.
    return [cond = std::move(cond), seen = false]() mutable { return seen = seen || cond(); };
}

// What the headless runner prints: each stop, each passenger, the views, the barrier and the win.
void addProbe(Scene& s, const Rig& rig, const Stop& boarding, const Stop& combined, GameObject& guide,
              GameObject& barrier) {
    auto& probe = s.create("EventProbe").addComponent<EventProbe>();
    GameObject* bus = rig.bus;
    auto held = [bus] {
        auto* rb = bus->getComponent<engine::Rigidbody>();
        return rb && rb->isKinematic();
    };
    // rfind with position 0 tests for a prefix, so the door clips of all bus models match. The
    // clip must also be playing, since being current is not enough.
    auto doorOpening = [bus] {
        auto* a = bus->getComponent<engine::Animator>();
        return a && a->current().rfind("openDoorBus", 0) == 0 && a->isPlaying(a->current());
    };
    // The numbers are indices into the route list that build assigns. Index 1 is the checkpoint,
    // where no stop is expected, so it is left out; a change to the route has to be repeated here.
    const std::vector<std::pair<int, std::string>> stops = {
        {0, "boarding"}, {2, "combined"}, {3, "empty"}, {4, "final alighting"}};
    for (const auto& [stage, kind] : stops) {
        probe.watch("bus stops at the " + kind + " station",
                    [held, stage = stage] { return held() && game::activeArrow::cubeIndex == stage; });
        probe.watch("door opens at the " + kind + " station",
                    [doorOpening, stage = stage] { return doorOpening() && game::activeArrow::cubeIndex == stage; });
        // The final stop has no later stage to move on to. The others need the latch: for stage 0
        // the condition holds at index 1, fails while the bus is held at index 2 and would then
        // hold again.
        if (stage != 4)
            probe.watch("bus released from the " + kind + " station, route moves on",
                        once([held, stage = stage] { return !held() && game::activeArrow::cubeIndex > stage; }));
    }
    probe.watch("boarding station: passenger aboard, walk ends", [p = boarding.boarder] { return !p->activeSelf(); });
    // The figure starts hidden, so being hidden proves nothing until changePos is set as well.
    probe.watch("combined station: alighting passenger reached the kerb",
                [w = combined.dropWalker, p = combined.alighter] { return w->changePos && !p->activeSelf(); });
    probe.watch("combined station: boarding passenger aboard, walk ends",
                [p = combined.boarder] { return !p->activeSelf(); });
    // What the player sees: of two live cameras the deeper one draws on top.
    auto view = [&s](GameObject* cam) {
        // The inner lambda is what the probe polls. It copies cam, because the outer parameter is
        // gone by then, and gives false when no camera is active.
        return [&s, cam] {
            engine::Camera* c = engine::activeCamera(s);
            return c && &c->gameObject() == cam;
        };
    };
    probe.watch("view: door camera", view(rig.doorCam));
    probe.watch("view: chase camera", view(rig.chase));
    probe.watch("checkpoint passed: guidance arrow shown", [&guide] { return guide.activeSelf(); });
    probe.watch("barrier cleared", [&barrier] { return !barrier.activeSelf(); });
    // The walker keeps raising the win while it stays live; once is news.
    probe.watch("win: the final passenger is home", once([] { return game::GameStart::winBool; }));
    probe.watch("complete panel requested", [] { return game::LevelManager::isComplete; });
}

void build(Scene& s, bool printEvents) {
    GameObject& sun = s.create("Sun");
    sun.addComponent<engine::DirectionalLight>();
    sun.transform.setEulerAngles({50, -30, 0});
    // A thickness of 0.2 centred at -0.1 puts the top of the ground at height 0. The road is drawn
    // up to 0.01, just above it, so that the two surfaces do not fight.
    GameObject& ground = solid(s, "Ground", nullptr, {0, -0.1f, 130}, {400, 0.2f, 400}, {0.36f, 0.55f, 0.30f, 1});
    ground.addComponent<BoxCollider>().size = {400, 0.2f, 400};
    solid(s, "Road", nullptr, {0, 0.005f, 130}, {10, 0.01f, 280}, {0.22f, 0.22f, 0.24f, 1});

    GameObject& canvas = ui::canvas(s, "Canvas");
    GameObject& doorBtn = ui::rect(s, &canvas, "DoorButton", {ui::at::bottomRight, {-120, -120}, {140, 140}},
                                   {.color = {0.2f, 0.6f, 0.9f, 0.9f}});
    doorBtn.addComponent<engine::UIButton>();
    doorBtn.setActive(false);
    GameObject& winImg =
        ui::rect(s, &canvas, "WinImg", {ui::at::center, {0, 0}, {520, 140}}, {.color = {0.15f, 0.6f, 0.2f, 0.95f}});
    winImg.setActive(false);

    GameObject& start = s.create("StartCube");
    Rig rig = makeBus(s);
    // Has to happen before the first makeStation call, which copies the pointer into its
    // stationFind.
    rig.doorBtn = &doorBtn;

    // Route: boarding stop, checkpoint, combined stop, empty stop, final alighting stop.
    Stop boarding = makeStation(s, rig, "BoardingStop", 40, true, false, false, {});
    // Gives the checkpoint a stage like those of the stations, so the route can list it in the
    // same way.
    GameObject& cpStage = s.create("CheckpointStage");
    GameObject& cp = s.create("Checkpoint", &cpStage);
    cp.transform.localPosition = {0, 1.5f, 70};
    sensor(cp, {10, 3, 2});
    auto& arrows = cp.addComponent<game::showArrows>();
    // Kept outside the checkpoint's stage, so the arrow's visibility does not hang on whether that
    // stage is active.
    GameObject& guide = s.create("GuideArrow");
    guide.transform.localPosition = {0, 4.0f, 76};
    auto& gr = guide.addComponent<engine::MeshRenderer>();
    gr.mesh = arrow(3.0f, 2.0f);
    gr.material = unlit({0.2f, 0.9f, 0.3f, 1});
    guide.setActive(false);
    arrows.arrow = &guide;
    // The cone starts visible and the sign hidden, so a change to either can be seen on the road.
    GameObject& cone = solid(s, "ClosedSideRoadCone", nullptr, {-6, 0.5f, 90}, {0.6f, 1.0f, 0.6f}, {1, 0.45f, 0.1f, 1});
    GameObject& sign = solid(s, "StationAheadSign", nullptr, {-6, 1.5f, 96}, {0.2f, 1.2f, 1.6f}, {0.2f, 0.4f, 0.9f, 1});
    sign.setActive(false);
    arrows.cube_Deactivators = {&cone};
    arrows.cube_activators = {&sign};
    Stop combined = makeStation(s, rig, "CombinedStop", 110, true, true, false, {6.5f, 0.15f, 117});
    Stop empty = makeStation(s, rig, "EmptyStop", 150, false, false, false, {});
    Stop final = makeStation(s, rig, "FinalStop", 220, false, true, true, {6.5f, 0.15f, 232});
    // As a child of the final stage, the trigger is live just while that stage is. The sensor
    // starts at z = 174, which the front of the bus reaches at bus z = 169, well before the
    // barrier at 190.
    GameObject& barrierTrigger = s.create("BarrierTrigger", final.stage);
    barrierTrigger.transform.localPosition = {0, 1.5f, 175};
    sensor(barrierTrigger, {10, 3, 2});
    GameObject& barrier = solid(s, "Barrier", nullptr, {0, 0.6f, 190}, {9, 1.2f, 0.4f}, {0.9f, 0.1f, 0.1f, 1});
    barrierTrigger.addComponent<game::removeBarrier>().barrier = {&barrier};

    GameObject& ctl = s.create("Level");
    auto& gs = ctl.addComponent<game::GameStart>();
    gs.levelTime = 120.0f;
    // Level 0 and no reward: playing the demo leaves the player's progress and coins alone.
    gs.level = 0;
    gs.levelScore = 0;
    gs.winImg = &winImg;
    gs.buses = {rig.bus, rig.bus, rig.bus, rig.bus};
    gs.startCube = &start;
    ctl.addComponent<game::openDoor>().doorBtn = &doorBtn;
    auto& route = ctl.addComponent<game::activeArrow>();
    // The order is the order of the drive, and the positions 0 to 4 are the stage numbers that
    // addProbe compares with cubeIndex.
    route.cubes = {boarding.stage, &cpStage, combined.stage, empty.stage, final.stage};

    s.create("Driver").addComponent<ScriptedDrive>().bus = rig.bus;

    if (printEvents) addProbe(s, rig, boarding, combined, guide, barrier);
}

}  // namespace

void registerStationsDemo(engine::Engine& engine, bool printEvents) {
    // The flag is captured by value, because the builder is used after this function has returned.
    engine.registerScene("DemoStations", [printEvents](Scene& s) {
        build(s, printEvents);
        addScreenshotKey(s);
    });
}

}  // namespace content

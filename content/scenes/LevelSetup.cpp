/*
 * Builds the parts of one level under its root object and joins them to the shared rig of buses,
 * cameras and HUD. buildSetup first has buildWorld make the objects the level file describes, then
 * passes the result through helpers that each add one group of gameplay components and hand them
 * pointers into the world and the rig. Later steps lean on earlier ones: the crash detectors need
 * the list wireTraffic returns, and the rating needs the driving HUD. Several components keep a
 * reference or pointer to the level file, so it must outlive them.
 */
#include "content/scenes/LevelSetup.h"

#include <memory>

#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "content/autopilot/Autopilot.h"
#include "content/hud/DrivingHud.h"
#include "content/hud/LevelHud.h"
#include "content/levels/LevelFile.h"
#include "content/scenes/GhostBus.h"
#include "content/world/DestinationDisplay.h"
#include "content/world/WorldBuilder.h"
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
#include "game/play/GameStart.h"
#include "game/play/Ghost.h"
#include "game/play/Rating.h"
#include "game/play/Replay.h"
#include "game/play/Respawn.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/shared/SavedKeys.h"
#include "game/shared/Tags.h"
#include "game/world/CrossingLights.h"
#include "game/world/moveTrain.h"
#include "game/world/movingCars.h"
#include "game/world/stopPerson.h"
#include "qv/Version.h"

namespace content::level {

using engine::Scene;
namespace w = content::world;

namespace {

constexpr float kWalkSpeed = 2.4f;

// The level's clock and outcome, the route's arrows and the doors.
void wireGameStart(Scene& s, const LevelFile& lf, const w::BuiltWorld& world, GameObject& root, const SharedRig& rig) {
    const LevelHud& h = rig.hud;
    auto& gs = root.addComponent<game::GameStart>();
    gs.levelTime = lf.levelTime;
    gs.levelScore = lf.levelScore;
    gs.level = lf.level;
    gs.clock = h.clock;
    gs.timeUpImg = h.timeUpImg;
    gs.winImg = h.winImg;
    gs.failImg = h.failImg;
    gs.failImg1 = h.failImg1;
    gs.timerTxt = h.timerTxt;
    gs.buses = rig.roots;
    gs.particles = rig.particles;
    gs.startCube = world.startMarker;

    GameObject& route = s.create("Route", &root);
    auto& arrows = route.addComponent<game::activeArrow>();
    arrows.cubes = world.stages;

    auto& door = s.create("Door", &root).addComponent<game::openDoor>();
    door.doorBtn = h.doorBtn;

    for (const auto& cp : world.checkpoints) {
        auto& sa = cp.trigger->addComponent<game::showArrows>();
        sa.arrow = cp.passArrow;
    }
}

// The people waiting at (or riding to) one station, with the walkers that move them.
void wirePassengers(Scene& s, const Stage& stage, const w::StationObjects& st, int stationNo, const SharedRig& rig) {
    auto figure = [&](const std::string& name, GameObject* at, bool shown) {
        // Gives the two figures of one station different look numbers: station 1 uses 2 for the
        // shown figure and 3 for the hidden one, station 2 uses 4 and 5. No two stations share a
        // number, though passengerLook decides how numbers map to looks.
        unsigned who = unsigned(stationNo) * 2u + (shown ? 0u : 1u);
        PassengerFigure f = makePassenger(s, name + std::to_string(stationNo), st.passengers, passengerLook(who));
        f.root->transform.setPosition(at->transform.position());
        f.root->transform.setRotation(at->transform.rotation());
        // The body is kinematic and the box a trigger, so the figure is moved by its walker and
        // reports contact without pushing the bus. The centre at 0.9 is half the 1.8 height, which
        // stands the box on the figure's origin.
        auto& body = f.root->addComponent<engine::Rigidbody>();
        body.setKinematic(true);
        auto& box = f.root->addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {kPassengerVolumeWidth, 1.8f, kPassengerVolumeWidth};
        box.center = {0, 0.9f, 0};
        f.root->setActive(shown);
        return f.root;
    };
    auto walker = [&](game::Walker& wk, GameObject* person) {
        // Common wiring for the three walker types: they share the chase camera, door points and
        // door cameras of the rig, and differ in the fields each case sets afterwards.
        wk.person = person;
        wk.rccCam = rig.chase;
        wk.cube = rig.doorPoints;
        wk.speed = kWalkSpeed;
        wk.busCam = rig.doorCams;
    };
    switch (stage.passengers) {
        case Passengers::Boarding: {
            GameObject* p = figure("Boarding", st.waitPoint, true);
            walker(p->addComponent<game::movePerson>(), p);
            break;
        }
        case Passengers::Alighting: {
            // The walker sits on its own object: the figure is hidden until it steps out.
            GameObject* p = figure("Alighting", st.waitPoint, false);
            GameObject& holder = s.create("AlightingWalker", st.passengers);
            auto& dm = holder.addComponent<game::dropMove>();
            walker(dm, p);
            dm.cubeDrop = st.dropPoint;
            dm.isComplete = stage.final;
            break;
        }
        case Passengers::Combined: {
            GameObject* on = figure("Boarding", st.waitPoint, true);
            // Both people of a combined stop use the same walker type, and pickP or dropP tells
            // the two apart. One flag is set here on each.
            auto& pb = on->addComponent<game::pickDrop>();
            walker(pb, on);
            pb.cubeDrop = st.dropPoint;
            pb.pickP = true;
            GameObject* off = figure("Alighting", st.waitPoint, false);
            // The tag marks the alighting person, whose walker sits on the hidden figure itself
            // rather than on a separate holder as in the case above.
            off->tag = game::tags::DropPerson;
            auto& pd = off->addComponent<game::pickDrop>();
            walker(pd, off);
            pd.cubeDrop = st.dropPoint;
            pd.dropP = true;
            break;
        }
        case Passengers::None: break;
    }
}

// Each station stage's sensors and passengers, in the order the level file lists them.
void wireStations(Scene& s, const LevelFile& lf, const w::BuiltWorld& world, const SharedRig& rig) {
    int stationNo = 0;
    for (std::size_t i = 0; i < world.stations.size(); ++i) {
        const w::StationObjects& st = world.stations[i];
        const Stage* stage = nullptr;
        int seen = 0;
        // Finds the station stage with the same rank as world station i. The && skips the count
        // for other kinds, so seen counts stations only: with stages other, Station, other,
        // Station and i = 1, the second entry takes seen from 0 to 1 and the fourth matches.
        for (const Stage& sg : lf.stages)
            if (sg.kind == StageKind::Station && seen++ == static_cast<int>(i)) stage = &sg;
        // A world station with no matching stage gets no sensors or passengers, and does not use
        // up a station number.
        if (!stage) continue;
        ++stationNo;
        auto& sf = st.stageObject->addComponent<game::stationFind>();
        sf.direction = st.direction;
        sf.doorBtn = rig.hud.doorBtn;
        sf.pick = stage->passengers == Passengers::Boarding || stage->passengers == Passengers::Combined;
        sf.drop = stage->passengers == Passengers::Alighting || stage->passengers == Passengers::Combined;
        st.frontSensor->addComponent<game::frontFind>();
        st.backSensor->addComponent<game::backFind>();
        wirePassengers(s, *stage, st, stationNo, rig);
    }
}

// Patrolling cars and people, and the trains; returns the patrolling bodies, which the crash
// detectors put back when the bus respawns.
std::vector<GameObject*> wireTraffic(Scene& s, const w::BuiltWorld& world, GameObject& root) {
    std::vector<GameObject*> cars;
    for (const auto& t : world.traffic) {
        GameObject& patrol = s.create("Patrol", &root);
        auto& mc = patrol.addComponent<game::movingCars>();
        mc.car = t.body;
        mc.cubes = t.waypoints;
        mc.speed = t.speed;
        // The patrol gets this extra component only when its body is tagged as a person; vehicles
        // go without it. Both kinds land in the returned list.
        if (t.body->tag == game::tags::MovingPerson) patrol.addComponent<game::stopPerson>().person = t.body;
        cars.push_back(t.body);
    }
    for (const auto& tr : world.trains) {
        auto& mt = tr.trigger->addComponent<game::moveTrain>();
        mt.cube = tr.end;
        mt.train = tr.train;
        auto& lights = tr.trigger->addComponent<game::CrossingLights>();
        lights.train = tr.train;
        lights.lampsA = tr.lampsA;
        lights.lampsB = tr.lampsB;
    }
    return cars;
}

// Someone is aboard from the first stop where anyone boards until the last where anyone alights.
bool passengersAboard(const LevelFile& lf, int stage) {
    // Stops before the given stage count as done, the given stage and later ones as still to come.
    // With Boarding, None, Alighting the answer is false at stage 0, true at 1 and 2, and false at
    // 3, when nobody is left to alight. A combined stop counts as boarding once passed and as
    // alighting until then.
    bool boarded = false, toAlight = false;
    for (int i = 0; i < static_cast<int>(lf.stages.size()); ++i) {
        Passengers p = lf.stages[static_cast<std::size_t>(i)].passengers;
        if (i < stage) boarded = boarded || p == Passengers::Boarding || p == Passengers::Combined;
        else toAlight = toAlight || p == Passengers::Alighting || p == Passengers::Combined;
    }
    return boarded && toAlight;
}

void wireRating(const LevelFile& lf, GameObject& root, const LevelHud& h, const DrivingHud& dh) {
    auto& r = root.addComponent<game::LevelRating>();
    const game::GameSettings& set = game::settings();
    // The limits are read from the settings once, while the level is built, so a later change to
    // the settings does not reach this rating.
    r.limits.comfortable = static_cast<float>(set.comfortableAccel);
    r.limits.harsh = static_cast<float>(set.harshAccel);
    r.limits.drainPerSecond = static_cast<float>(set.comfortDrain);
    r.limits.recoverPerSecond = static_cast<float>(set.comfortRecover);
    r.limits.line = static_cast<float>(set.comfortLine);
    r.par = lf.parSeconds;
    r.levelNumber = lf.level;
    r.stops = lf.stationCount();
    // Worked out anew at each call, so the answer follows the HUD's current stage. It holds
    // references to the level file and the HUD, which must live as long as the rating.
    r.passengersAboard = [&lf, &dh] { return passengersAboard(lf, dh.currentStage()); };
    r.gaugeFill = h.comfortFill;
    r.starsShown = h.ratingStars;
    r.figuresTxt = h.runFiguresTxt;
    r.moreFiguresTxt = h.runMoreFiguresTxt;
    r.bestTxt = h.runBestTxt;
}

// The best run's ghost: the chosen bus's model, see-through, with no collider, so it passes through all.
void addGhost(Scene& s, const LevelFile& lf, GameObject& root, const SharedRig& rig) {
    auto& g = root.addComponent<game::LevelGhost>();
    g.version = qv::kVersion;
    g.levelNumber = lf.level;
    int chosen = game::keys::busIndex(s.engine().prefs());
    GameObject& ghost = s.create("GhostBus", &root);
    GameObject& body = s.create("GhostBody", &ghost);
    auto& mr = body.addComponent<engine::MeshRenderer>();
    // The same index picks the root and the parts of the bus, so rig.roots and rig.buses must run
    // in the same order. Without a bus at that index the ghost keeps its renderer but has no mesh.
    const GameObject* bus = game::at(rig.roots, chosen);
    // The seats would show through the see-through shell as clutter.
    if (bus) mr.mesh = bakeModel(*bus, rig.buses[static_cast<std::size_t>(chosen)].interior);
    mr.material = std::make_shared<engine::Material>();
    mr.material->name = "Ghost";
    mr.material->color = {0.6f, 0.9f, 1.0f, 0.4f};
    mr.material->emission = {0.08f, 0.16f, 0.22f};
    g.ghost = &ghost;
}

}  // namespace

// Everything one level set-up carries, under its root.
void buildSetup(Scene& s, const LevelFile& lf, GameObject& root, SharedRig& rig, const LevelSceneOptions& opt) {
    w::BuiltWorld world = w::buildWorld(s, lf, &root);
    const LevelHud& h = rig.hud;
    wireGameStart(s, lf, world, root, rig);
    wireStations(s, lf, world, rig);
    auto& destination = root.addComponent<w::DestinationDisplay>();
    for (const w::BusParts& b : rig.buses) destination.boards.push_back(b.destinationBoard);
    destination.follow(lf);
    std::vector<GameObject*> cars = wireTraffic(s, world, root);
    for (GameObject* wv : world.warnings) wv->addComponent<game::WarningScript>().warningPannel = h.warningPannel;
    for (const auto& rs : world.respawns) rs.trigger->addComponent<game::Respawn>().triggeredSpawnPoint = rs.point;
    for (const auto& b : world.barriers) b.trigger->addComponent<game::removeBarrier>().barrier = {b.barrier};

    // The detectors sit on the rig's buses, so each bus that has one is given this level's cars
    // and start marker. This has to follow wireTraffic, which fills the list.
    for (GameObject* bus : rig.roots)
        if (auto* det = bus->getComponent<game::crash>()) {
            det->cars = cars;
            det->carSpawningPoint = world.startMarker;
        }

    // Made before the click handlers and the rating, which both hold a reference to it.
    auto& dh = addDrivingHud(s, lf, world, root, h);
    onClick(h.routeMap, [&dh] { dh.toggleMap(); });
    onClick(h.recentreBtn, [&dh] { dh.recentre(); });
    wireRating(lf, root, h, dh);
    addGhost(s, lf, root, rig);

    // A replay drives by the recorded input alone.
    if (opt.autopilot && !game::LevelReplay::replaying()) {
        auto& ap = s.create("Autopilot", &root).addComponent<Autopilot>();
        ap.level = &lf;
    }
}

}  // namespace content::level

#include "content/ui/SaveNotice.h"
#include "content/scenes/LevelScenes.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "content/EventProbe.h"
#include "content/assets/Figures.h"
#include "content/assets/Meshes.h"
#include "content/assets/BusSoundRig.h"
#include "content/assets/Sounds.h"
#include "content/autopilot/Autopilot.h"
#include "content/scenes/GhostBus.h"
#include "content/scenes/ReplayOverlay.h"
#include "content/effects/Effects.h"
#include "content/levels/LevelFile.h"
#include "content/scenes/AdvertFacade.h"
#include "content/scenes/DrivingHud.h"
#include "content/scenes/KeyShortcuts.h"
#include "content/scenes/ScreenshotKey.h"
#include "content/scenes/LevelHud.h"
#include "content/world/BusModels.h"
#include "content/world/DestinationDisplay.h"
#include "game/shared/Tags.h"
#include "game/vehicle/BusMotion.h"
#include "content/world/WorldBuilder.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadLevel.h"
#include "game/frontend/ModeSelect.h"
#include "game/outreach/Ads_Manager.h"
#include "game/outreach/GamelinkBTNComplete.h"
#include "game/outreach/GamelinkBTNFail.h"
#include "game/outreach/GamelinkBTNPause.h"
#include "game/outreach/inviteFriends.h"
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
#include "game/services/DesktopAds.h"
#include "game/services/PlayerChoice.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/vehicle/SteeringWheel.h"
#include "game/vehicle/VehicleController.h"
#include "game/play/GameStart.h"
#include "game/play/Ghost.h"
#include "game/shared/SavedKeys.h"
#include "game/play/Rating.h"
#include "qv/Version.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "game/play/LevelManager.h"
#include "game/play/Respawn.h"
#include "game/play/BusSounds.h"
#include "game/play/SoundControl.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/world/BusControl.h"
#include "game/world/CameraControl.h"
#include "game/world/FR.h"
#include "game/vehicle/breakLights.h"
#include "game/world/CrossingLights.h"
#include "game/passengers/DoorView.h"
#include "game/world/moveTrain.h"
#include "game/world/movingCars.h"
#include "game/world/stopPerson.h"
#include "engine/core/Log.h"

namespace content {

using engine::GameObject;
using engine::Scene;
namespace w = content::world;

const char* levelSceneFor(int level) {
    if (level >= 1 && level <= 10) return "Level1";
    if (level >= 11 && level <= 20) return "Level3";
    return "";
}

namespace {

constexpr float kWalkSpeed = 2.4f;

void onClick(GameObject* g, std::function<void()> fn) {
    if (!g) return;
    if (auto* b = g->getComponent<engine::UIButton>()) b->onClick = std::move(fn);
}

// A fixed camera on a bus, looking at a point on the bus; hidden until a view asks for it.
GameObject& busCamera(Scene& s, GameObject& bus, const std::string& name, glm::vec3 localPos, glm::vec3 lookAtLocal) {
    GameObject& g = s.create(name, &bus);
    g.transform.localPosition = localPos;
    glm::vec3 dir = lookAtLocal - localPos;
    g.transform.localRotation = glm::quatLookAt(-glm::normalize(dir), glm::vec3(0, 1, 0));
    auto& cam = g.addComponent<engine::Camera>();
    cam.depth = 5.0f;
    cam.fieldOfView = 55.0f;
    g.setActive(false);
    return g;
}

// The door camera picks one of these at each stop: low beside the flank ahead of the door, over
// it, the same two behind the door (for a walk ahead along the kerb), then wide over the
// pavement; all clear of the bus's faces.
GameObject& doorCamera(Scene& s, const w::BusParts& p, int bus) {
    const w::BusDimensions& dims = w::busDimensions(bus);
    glm::vec3 door = p.doorPoint->transform.localPosition;
    float flank = -dims.width / 2;
    GameObject& g = busCamera(s, *p.root, "DoorCam" + std::to_string(bus), {flank - 1.3f, 2.1f, door.z + 6.5f},
                              door + glm::vec3(0, 1, 0));
    auto& view = g.addComponent<game::DoorView>();
    view.door = p.doorPoint;
    view.spots = {{flank - 1.3f, 2.1f, door.z + 6.5f},
                  {flank - 1.6f, dims.height + 1.2f, door.z + 5.0f},
                  {flank - 1.3f, 2.1f, door.z - 5.5f},
                  {flank - 1.6f, dims.height + 1.2f, door.z - 6.0f},
                  {-dims.width - 4.5f, 3.2f, dims.length * 0.5f + 3.0f}};
    return g;
}

// A camera on one of the model's own mount points, which sit clear of every face of the bus.
GameObject& mountedCamera(Scene& s, GameObject& mount, const std::string& name) {
    GameObject& g = s.create(name, &mount);
    auto& cam = g.addComponent<engine::Camera>();
    cam.depth = 5.0f;
    cam.fieldOfView = 55.0f;
    g.setActive(false);
    return g;
}

// Gathers lamps spread over a bus into one object, so a component can switch them as one.
GameObject& lampGroup(Scene& s, GameObject& bus, const std::string& name, const std::vector<GameObject*>& lamps) {
    GameObject& g = s.create(name, &bus);
    for (GameObject* l : lamps) l->setParent(&g, true);
    g.setActive(false);
    return g;
}

// Back from the rear by two and a half body heights and up at one and three quarters: roof and
// rear a good third of the view, the road ahead showing over the roof. Relative to the level's
// own follow distance (7.5 for the first bus, 10 for the rest) and height 4.
game::ChaseCamera::Framing chaseFraming(int bus) {
    const w::BusDimensions& d = w::busDimensions(bus);
    float normal = game::ChaseCamera::normalDistance(bus);
    return {(d.length / 2 + 2.5f * d.height) / normal, 1.75f * d.height / 4.0f};
}

struct SharedRig {
    LevelHud hud;
    GameObject* chase = nullptr;
    std::vector<w::BusParts> buses;
    std::vector<GameObject*> roots, doorCams, sideCams, frontCams, subCams, particles, doorPoints;
};

// How far the crash volume reaches past the bus's solid body.
constexpr float kCrashMargin = 0.25f;

SharedRig buildRig(Scene& s) {
    SharedRig r;
    r.hud = buildLevelHud(s);

    GameObject& chase = s.create("MainCamera");
    chase.tag = game::tags::MainCamera;
    chase.addComponent<engine::Camera>().fieldOfView = 58.0f;
    auto& follow = chase.addComponent<game::ChaseCamera>();
    follow.distanceScale = game::chosenChaseDistance(s.engine().prefs());
    for (int i = 0; i < w::kBusCount; ++i) follow.framings.push_back(chaseFraming(i));
    r.chase = &chase;

    auto tyres = w::makeTyreMaterials();
    auto* wheel = &r.hud.steeringWheel->addComponent<game::SteeringWheel>();
    for (int i = 0; i < w::kBusCount; ++i) {
        w::BusParts p = w::buildBus(s, i, tyres);
        GameObject& bus = *p.root;
        bus.tag = game::tags::Player;
        const w::BusDimensions& drawn = w::busDimensions(i);
        game::VehicleController::Box shape{drawn.colliderSize, drawn.colliderCenter};
        auto& vc = game::VehicleController::equip(bus, i, &shape);
        vc.leftButton = r.hud.leftBtn;
        vc.rightButton = r.hud.rightBtn;
        vc.gasButton = r.hud.gasBtn;
        vc.brakeButton = r.hud.brakeBtn;
        vc.handbrakeButton = r.hud.handbrakeBtn;
        vc.steeringWheel = wheel;
        vc.steerButtons = r.hud.steerButtons;
        const w::BusDimensions& dims = w::busDimensions(i);
        // The crash detector's own volume: the solid body and a margin all round, so it meets
        // traffic and pedestrians before the solid bodies stop each other.
        const engine::BoxCollider& solid = *bus.getComponent<engine::BoxCollider>();
        auto& hit = bus.addComponent<engine::BoxCollider>();
        hit.isTrigger = true;
        hit.size = solid.size + glm::vec3(2 * kCrashMargin, 0.0f, 2 * kCrashMargin);
        hit.center = solid.center;
        auto& det = bus.addComponent<game::crash>();
        det.RespawnPannel = r.hud.RespawnPannel;
        det.fillImage = r.hud.respawnFill;
        auto& sink = bus.addComponent<game::SinkingBus>();
        sink.halfLength = hit.size.z / 2;
        sink.halfWidth = hit.size.x / 2;
        auto& halos = bus.addComponent<game::breakLights>();
        halos.halolights = p.brakeLights;
        while (halos.halolights.size() < 2) halos.halolights.push_back(nullptr);
        bus.setActive(false);

        float len = dims.length;
        r.doorCams.push_back(&doorCamera(s, p, i));
        r.sideCams.push_back(&mountedCamera(s, *p.mirrorCameraMount, "SideCam" + std::to_string(i)));
        r.frontCams.push_back(&mountedCamera(s, *p.frontCameraMount, "FrontCam" + std::to_string(i)));
        r.subCams.push_back(&busCamera(s, bus, "SubCam" + std::to_string(i), {0.0f, dims.height + 6.0f, -len * 1.4f},
                                       {0.0f, 0.0f, len}));
        GameObject& conf = buildConfetti(s, nullptr);
        r.particles.push_back(&conf);
        r.doorPoints.push_back(p.doorPoint);
        r.roots.push_back(&bus);
        r.buses.push_back(std::move(p));
    }
    // The celebration follows whichever bus it belongs to.
    for (int i = 0; i < w::kBusCount; ++i) r.particles[i]->setParent(r.roots[i], false);
    return r;
}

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
        unsigned who = unsigned(stationNo) * 2u + (shown ? 0u : 1u);
        PassengerFigure f = makePassenger(s, name + std::to_string(stationNo), st.passengers, passengerLook(who));
        f.root->transform.setPosition(at->transform.position());
        f.root->transform.setRotation(at->transform.rotation());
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
            auto& pb = on->addComponent<game::pickDrop>();
            walker(pb, on);
            pb.cubeDrop = st.dropPoint;
            pb.pickP = true;
            GameObject* off = figure("Alighting", st.waitPoint, false);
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
        for (const Stage& sg : lf.stages)
            if (sg.kind == StageKind::Station && seen++ == static_cast<int>(i)) stage = &sg;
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
    r.limits.comfortable = static_cast<float>(set.comfortableAccel);
    r.limits.harsh = static_cast<float>(set.harshAccel);
    r.limits.drainPerSecond = static_cast<float>(set.comfortDrain);
    r.limits.recoverPerSecond = static_cast<float>(set.comfortRecover);
    r.limits.line = static_cast<float>(set.comfortLine);
    r.par = lf.parSeconds;
    r.levelNumber = lf.level;
    r.stops = lf.stationCount();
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
    const GameObject* bus = game::at(rig.roots, chosen);
    // The seats would show through the see-through shell as clutter.
    if (bus) mr.mesh = bakeModel(*bus, rig.buses[static_cast<std::size_t>(chosen)].interior);
    mr.material = std::make_shared<engine::Material>();
    mr.material->name = "Ghost";
    mr.material->color = {0.6f, 0.9f, 1.0f, 0.4f};
    mr.material->emission = {0.08f, 0.16f, 0.22f};
    g.ghost = &ghost;
}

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

    for (GameObject* bus : rig.roots)
        if (auto* det = bus->getComponent<game::crash>()) {
            det->cars = cars;
            det->carSpawningPoint = world.startMarker;
        }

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

// The level's panels and their buttons.
void wirePanels(Scene& s, const LevelHud& h) {
    GameObject& panels = s.create("LevelManager");
    auto& lm = panels.addComponent<game::LevelManager>();
    lm.completePanel = h.completePanel;
    lm.failpanel = h.failpanel;
    lm.pausePanel = h.pausePanel;
    lm.soundOnBtn = h.soundOnBtn;
    lm.soundOffBtn = h.soundOffBtn;
    lm.wheel = h.wheel;
    lm.btn = h.btn;
    lm.tilt = h.tilt;
    lm.adImg = h.adImg;
    lm.failscores = h.failscores;
    lm.winScores = h.winScores;
    lm.timerTxt = h.pauseTimerTxt;
    lm.DoubleCoinsPannel = {h.DoubleCoinsPannel.begin(), h.DoubleCoinsPannel.end()};
    lm.rateOptions = {h.rateOptions.begin(), h.rateOptions.end()};
    lm.filledStars = {h.filledStars.begin(), h.filledStars.end()};
    onClick(h.pauseBtn, [&lm] { lm.pause(); });
    onClick(h.resumeBtn, [&lm] { lm.resume(); });
    for (GameObject* b : {h.completeReplayBtn, h.failReplayBtn, h.pauseReplayBtn}) onClick(b, [&lm] { lm.rePlay(); });
    for (GameObject* b : {h.completeMenuBtn, h.failMenuBtn, h.pauseMenuBtn}) onClick(b, [&lm] { lm.mainMenu(); });
    onClick(h.nextBtn, [&lm] { lm.nextLevel(); });
    onClick(h.soundOnBtn, [&lm] { lm.soundOn(); });
    onClick(h.soundOffBtn, [&lm] { lm.soundOff(); });
    onClick(h.tilt, [&lm] { lm.tiltSelect(); });
    onClick(h.wheel, [&lm] { lm.wheelSelect(); });
    onClick(h.btn, [&lm] { lm.btnSelect(); });
    onClick(h.doubleBtn, [&lm] { lm.DoubleUpCoins(); });
    onClick(h.DoubleCoinsPannel[2], [&lm] { lm.AllPannelBtns("nothanksDC"); });
    const char* stars[] = {"onestar", "twostar", "threestar", "fourstar", "fivestar"};
    for (int i = 0; i < 5; ++i) {
        std::string name = stars[i];
        onClick(h.starBtns[i], [&lm, name] { lm.AllPannelBtns(name); });
    }
    onClick(h.rateLinkBtn, [&lm] { lm.AllPannelBtns("ratelink"); });
    for (GameObject* b : h.rateNoThanksBtns) onClick(b, [&lm] { lm.AllPannelBtns("nothanks"); });
    onClick(h.adCloseBtn, [&lm] { lm.closeAdImg(); });
    onClick(h.respawnBtn, [&lm] { lm.Respawn(); });
    onClick(h.respawnNoBtn, [&lm] { lm.Nothanks(); });
}

void buildSound(Scene& s, const LevelHud& h) {
    GameObject& sound = s.create("Sound");
    auto& sc = sound.addComponent<game::SoundControl>();
    auto source = [&](const char* name) { return &s.create(name, &sound).addComponent<engine::AudioSource>(); };
    sc.bgSource = source("Music");
    sc.bgSource->clip = music();
    sc.bgSource->loop = true;
    sc.bgSource->volume = 0.45f;
    sc.bgSource->playOnAwake = true;
    sc.failSource = source("FailSound");
    sc.winSource = source("WinSound");
    sc.failClip = failSting();
    sc.winClip = winJingle();
    sc.bgClip1 = musicSnow();
    addBusSounds(s, sound).hornButton = h.hornBtn ? h.hornBtn->getComponent<engine::UIButton>() : nullptr;
}

// The indicators: each bus's lamps on one side in one group, switched by the HUD's arrows.
void wireIndicators(Scene& s, GameObject& signals, const SharedRig& rig) {
    const LevelHud& h = rig.hud;
    auto& bc = signals.addComponent<game::BusControl>();
    for (int i = 0; i < w::kBusCount; ++i) {
        bc.leftLight.push_back(&lampGroup(s, *rig.roots[i], "LeftIndicators", rig.buses[i].indicatorsLeft));
        bc.rightLight.push_back(&lampGroup(s, *rig.roots[i], "RightIndicators", rig.buses[i].indicatorsRight));
    }
    bc.leftLightOnBtn = h.leftLightOnBtn;
    bc.LeftLightOffBtn = h.LeftLightOffBtn;
    bc.RightLightOnBtn = h.RightLightOnBtn;
    bc.RightLightOffBtn = h.RightLightOffBtn;
    onClick(h.leftLightOnBtn, [&bc] { bc.leftLightOn(); });
    onClick(h.LeftLightOffBtn, [&bc] { bc.leftLightOff(); });
    onClick(h.RightLightOnBtn, [&bc] { bc.rightLightOn(); });
    onClick(h.RightLightOffBtn, [&bc] { bc.rightLightOff(); });
}

void wireGear(GameObject& signals, const LevelHud& h) {
    auto& fr = signals.addComponent<game::FR>();
    fr.forward = h.forward;
    fr.reverse = h.reverse;
    fr.forwardRed = h.forwardRed;
    fr.forwardBlack = h.forwardBlack;
    fr.reverseBlack = h.reverseBlack;
    fr.reverseRed = h.reverseRed;
    onClick(h.forwardBtn, [&fr] { fr.forwardMove(); });
    onClick(h.reverseBtn, [&fr] { fr.reverseMove(); });
}

// The bus's views, the screenshot share and the cross-promotion buttons of the panels.
void wireViewsAndSharing(GameObject& signals, const SharedRig& rig) {
    const LevelHud& h = rig.hud;
    auto& cc = signals.addComponent<game::CameraControl>();
    cc.dashboard1 = h.dashboard1;
    cc.dashboard2 = h.dashboard2;
    cc.sideCam = rig.sideCams;
    cc.frontCam = rig.frontCams;
    cc.subCam = rig.subCams;
    onClick(h.cameraBtn, [&cc] { cc.nextCam(); });

    auto& shot = signals.addComponent<game::inviteFriends>();
    shot.startX = 0.0f;
    shot.startY = 0.0f;
    shot.valueX = 10000;
    shot.valueY = 10000;
    onClick(h.shareBtn, [&shot] { shot.shareScreenshot(); });
    if (h.promoComplete)
        onClick(h.promoComplete, [&c = h.promoComplete->addComponent<game::GamelinkBTNComplete>()] { c.promoOne(); });
    if (h.promoFail) onClick(h.promoFail, [&c = h.promoFail->addComponent<game::GamelinkBTNFail>()] { c.promoTwo(); });
    if (h.promoPause)
        onClick(h.promoPause, [&c = h.promoPause->addComponent<game::GamelinkBTNPause>()] { c.promoThree(); });
}

void bindKeys(GameObject& signals, const LevelHud& h) {
    auto& keys = signals.addComponent<KeyShortcuts>();
    keys.bindings = {
        {engine::Key::C, {h.cameraBtn}, true},
        // The back key closes what is up, else pauses: a panel's way out, never a reward given up.
        {engine::Key::Escape,
         {h.resumeBtn, h.tutorialCloseBtn, h.instructionCloseBtn, h.modeInstructionCloseBtn, h.respawnNoBtn,
          h.completeMenuBtn, h.failMenuBtn, h.pauseBtn},
         false,
         {game::DesktopAds::kCloseButton, game::DesktopAds::kSkipButton}},
        {engine::Key::P, {h.resumeBtn, h.pauseBtn}},
        {engine::Key::Enter,
         {h.tutorialCloseBtn, h.instructionCloseBtn, h.modeInstructionCloseBtn, h.nextBtn, h.failReplayBtn}}};
    // The arrows steer while driving; with a panel up they move the focus between its buttons.
    std::vector<GameObject*> panels = {
        h.completePanel,        h.failpanel,     h.pausePanel,           h.tutorialpanel, h.instructionPanel,
        h.modeInstructionPanel, h.RespawnPannel, h.DoubleCoinsPannel[0], h.loadingPannel};
    signals.addComponent<engine::FocusGate>().open = [panels] {
        return std::any_of(panels.begin(), panels.end(), [](GameObject* p) { return p && p->isLive(); });
    };
}

void buildSignals(Scene& s, const SharedRig& rig) {
    GameObject& signals = s.create("BusSignals");
    wireIndicators(s, signals, rig);
    wireGear(signals, rig.hud);
    wireViewsAndSharing(signals, rig);
    bindKeys(signals, rig.hud);
}

// Rain and snow, shown by the chosen weather.
void wireWeather(Scene& s, const LevelHud& h) {
    GameObject& weather = s.create("Weather");
    auto rain = buildWeather(s, WeatherParticles::Kind::Rain, &weather);
    auto snow = buildWeather(s, WeatherParticles::Kind::Snow, &weather);
    auto& ms = weather.addComponent<game::ModeSelect>();
    ms.rainLevels = rain.ground;
    ms.snowLevels = snow.ground;
    ms.rain = rain.effect;
    ms.snow = snow.effect;
    ms.instructionPanel = h.modeInstructionPanel;
    // Level 1's own dressings are the same ground cover, shown when its instructions close.
    ms.level1Rain = rain.ground;
    ms.level1Snow = snow.ground;
    onClick(h.modeInstructionCloseBtn, [&ms] { ms.closeInstruction(); });
}

// The loader and the ten level set-ups; returns the chosen level.
int wireLoader(Scene& s, int firstLevel, SharedRig& rig, const LevelSceneOptions& opt) {
    const LevelHud& h = rig.hud;
    // Set-ups: only the chosen level's is filled; the others stay empty and hidden, which the
    // loader cannot tell apart and which keeps the load quick.
    GameObject& loaderObj = s.create("LoadLevel");
    auto& ll = loaderObj.addComponent<game::LoadLevel>();
    GameObject** slots[] = {&ll.level1, &ll.level2, &ll.level3, &ll.level4, &ll.level5,
                            &ll.level6, &ll.level7, &ll.level8, &ll.level9, &ll.level10};
    int chosen = game::LevelSelection::level;
    for (int k = 1; k <= 10; ++k) {
        int n = firstLevel + k - 1;
        GameObject& root = s.create("Setup" + std::to_string(n));
        root.setActive(false);
        *slots[k - 1] = &root;
        if (n != chosen) continue;
        LevelLoad load = loadLevelFile(levelFilePath(n));
        if (!load) {
            // The card refuses such a level; one that broke after the menu was read goes back
            // there rather than open an empty world.
            engine::log::error("{}", load.error);
            if (s.engine().hasScene("MainMenu")) s.engine().loadScene("MainMenu");
            continue;
        }
        auto& holder = root.addComponent<LevelFileHolder>();
        holder.file = std::make_shared<const LevelFile>(std::move(*load.level));
        s.environment() = engine::withTimeOfDay(s.environment(), holder.file->timeOfDay);
        buildSetup(s, *holder.file, root, rig, opt);
    }
    ll.instructionPanel = h.instructionPanel;
    ll.tutorialpanel = h.tutorialpanel;
    ll.loadingPannel = h.loadingPannel;
    ll.controlText = h.controlText;
    for (const w::BusParts& b : rig.buses) ll.buses.push_back(b.body);
    std::vector<GameObject*>* doors[] = {&ll.bus1doors, &ll.bus2doors, &ll.bus3doors, &ll.bus4doors};
    game::MaterialList* mats[] = {&ll.bus1Mat, &ll.bus2Mat, &ll.bus3Mat, &ll.bus4Mat};
    std::vector<GameObject*>* tyreLists[] = {&ll.bus1Tyres, &ll.bus2Tyres, &ll.bus3Tyres, &ll.bus4Tyres};
    for (int i = 0; i < w::kBusCount; ++i) {
        *doors[i] = rig.buses[i].doors;
        *mats[i] = {rig.buses[i].paints.begin(), rig.buses[i].paints.end()};
        *tyreLists[i] = rig.buses[i].tyres;
    }
    auto tyreMats = w::makeTyreMaterials();
    ll.tyreMat = {tyreMats.begin(), tyreMats.end()};
    onClick(h.tutorialCloseBtn, [&ll] { ll.btntutorail(); });
    onClick(h.instructionCloseBtn, [&ll] { ll.closeInstruction(); });
    return chosen;
}

// What the headless runner prints as the level plays.
void addEventProbe(Scene& s, const LevelHud& h, int chosen) {
    auto& probe = s.create("EventProbe").addComponent<EventProbe>();
    probe.watch("level " + std::to_string(chosen) + " started", [] { return game::GameStart::instance != nullptr; });
    probe.watch("bus held at a station: doors open", [] {
        auto* gs = game::GameStart::instance;
        GameObject* bus = gs ? game::at(gs->buses, gs->busIndex) : nullptr;
        auto* rb = bus ? bus->getComponent<engine::Rigidbody>() : nullptr;
        return rb && rb->isKinematic() && !game::GameStart::winBool && !game::GameStart::failBool &&
               !game::GameStart::timerPaused;
    });
    probe.watch("passenger boarding", [] { return game::movePerson::isMove; });
    probe.watch("passenger alighting", [] { return game::dropMove::isBack; });
    probe.watch("passengers boarding and alighting", [] { return game::pickDrop::isPickDrop; });
    probe.watch("crash", [] { return game::crash::carCrash || game::crash::personCrash; });
    probe.watch("respawn offered", [p = h.RespawnPannel] { return p->isLive(); });
    probe.watch("time up", [] { return game::GameStart::timerPaused; });
    probe.watch("level won: passenger home", [] { return game::GameStart::winBool; });
    probe.watch("fail panel shown", [p = h.failpanel] { return p->isLive(); });
    probe.watch("complete panel shown", [p = h.completePanel] { return p->isLive(); });
    probe.every(10.0, [t = h.timerTxt] {
        auto* bus = game::GameStart::instance
                        ? game::at(game::GameStart::instance->buses, game::GameStart::instance->busIndex)
                        : nullptr;
        glm::vec3 p = bus ? bus->transform.position() : glm::vec3(0);
        char buf[160];
        std::snprintf(buf, sizeof buf, "clock %s, bus at (%.0f, %.0f), stage %d", t->text.c_str(), p.x, p.z,
                      game::activeArrow::cubeIndex);
        return std::string(buf);
    });
}

void buildLevelScene(Scene& s, int firstLevel, const LevelSceneOptions& opt) {
    // First, so it sees the saved keys and the clock exactly as the level starts.
    game::LevelReplay& replay = addLevelReplay(s);
    Town town = firstLevel == 1 ? Town::Suburb : Town::Harbour;
    w::applyTownLook(s, town);
    GameObject& sun = s.create("Sun");
    sun.addComponent<engine::DirectionalLight>();
    sun.transform.setEulerAngles({55, -35, 0});

    addAdvertFacade(s);

    SharedRig rig = buildRig(s);
    for (GameObject* b : {rig.hud.completeWatchBtn, rig.hud.failWatchBtn}) onClick(b, [&replay] { replay.watch(); });
    ui::addSaveNotice(s, rig.hud.canvas, 124);  // under the clock
    wirePanels(s, rig.hud);
    buildSound(s, rig.hud);
    buildSignals(s, rig);
    wireWeather(s, rig.hud);
    int chosen = wireLoader(s, firstLevel, rig, opt);
    addScreenshotKey(s);
    if (opt.printEvents) addEventProbe(s, rig.hud, chosen);
}

}  // namespace

void registerLevelScenes(engine::Engine& engine, LevelSceneOptions options) {
    engine.registerScene("Level1", [options](Scene& s) { buildLevelScene(s, 1, options); });
    engine.registerScene("Level3", [options](Scene& s) { buildLevelScene(s, 11, options); });
}

}  // namespace content

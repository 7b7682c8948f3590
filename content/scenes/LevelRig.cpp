#include "content/scenes/LevelRig.h"

#include "content/effects/Effects.h"
#include "content/world/BusModels.h"
#include "game/passengers/DoorView.h"
#include "game/play/crash.h"
#include "game/presentation/BusMotion.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/vehicle/SteeringWheel.h"
#include "game/vehicle/VehicleController.h"
#include "game/vehicle/breakLights.h"

namespace content::level {

using engine::Scene;
namespace w = content::world;

namespace {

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

// Back from the rear by two and a half body heights and up at one and three quarters: roof and
// rear a good third of the view, the road ahead showing over the roof. Relative to the level's
// own follow distance (7.5 for the first bus, 10 for the rest) and height 4.
game::ChaseCamera::Framing chaseFraming(int bus) {
    const w::BusDimensions& d = w::busDimensions(bus);
    float normal = game::ChaseCamera::normalDistance(bus);
    return {(d.length / 2 + 2.5f * d.height) / normal, 1.75f * d.height / 4.0f};
}

// Nothing in the world moves while the game is held (paused, a panel up): the picture of the
// world can be kept and shown again under a changing UI instead of drawn anew.
class HeldStillness : public engine::Component {
public:
    void lateUpdate() override { scene().environment().still = time().timeScale == 0.0; }
};

}  // namespace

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
    chase.addComponent<HeldStillness>();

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
        hit.size = solid.size.get() + glm::vec3(2 * kCrashMargin, 0.0f, 2 * kCrashMargin);
        hit.center = solid.center;
        auto& det = bus.addComponent<game::crash>();
        det.RespawnPannel = r.hud.RespawnPannel;
        det.fillImage = r.hud.respawnFill;
        auto& sink = bus.addComponent<game::SinkingBus>();
        sink.halfLength = hit.size.get().z / 2;
        sink.halfWidth = hit.size.get().x / 2;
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

}  // namespace content::level

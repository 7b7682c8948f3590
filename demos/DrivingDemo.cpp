// "DemoDrive": the chosen bus on open flat ground with its chase camera and on-screen controls.
#include <cstdio>

#include "content/EventProbe.h"
#include "content/assets/Meshes.h"
#include "demos/BuiltinScenes.h"
#include "demos/DemoScene.h"
#include "game/frontend/LoadLevel.h"
#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/vehicle/SteeringWheel.h"
#include "game/vehicle/VehicleController.h"
#include "game/vehicle/breakLights.h"
#include "engine/ui/Widgets.h"
#include "content/scenes/ScreenshotKey.h"

namespace content {

using engine::GameObject;
using engine::Scene;
namespace ui = engine::ui;

namespace {

GameObject& meshObject(Scene& s, const char* name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<engine::Material> mat) {
    GameObject& g = s.create(name, parent);
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(mat);
    return g;
}

// Text longer than 127 characters is cut rather than overrunning the buffer, and the returned
// string is a copy, so the local array may go.
std::string drivingLine(const game::VehicleController& vc, const GameObject& bus) {
    glm::vec3 p = bus.transform.position();
    char buf[128];
    std::snprintf(buf, sizeof buf, "speed %.1f km/h at (%.1f, %.1f, %.1f)", vc.speedKmh(), p.x, p.y, p.z);
    return buf;
}

// A rounded pad whose bold caption fills it.
GameObject& pad(Scene& s, GameObject* parent, const char* name, const char* caption, ui::Place p, glm::vec4 color) {
    // The caption part takes its name from the pad, so LeftBtn gets LeftBtnLabel and each caption
    // can be told from the others.
    return ui::button(s, parent, name, caption, p,
                      {.color = color,
                       .radius = 12.0f,
                       .fontSize = 30.0f,
                       .captionInset = {0, 0},
                       .partName = std::string(name) + "Label"});
}

// On-screen controls: steer buttons or the wheel (by the stored mode), pedals and handbrake.
void buildControls(Scene& s, game::VehicleController& vc) {
    GameObject& canvas = ui::canvas(s, "Controls", 1);
    // Both steer pads sit under a layer of their own, so the controller can be handed one object
    // that stands for the pair.
    GameObject& steer = ui::layer(s, &canvas, "SteerButtons");
    glm::vec4 grey{0.15f, 0.15f, 0.18f, 0.7f};
    // The offsets leave gaps of 20: the left pad starts at 40 and is 130 wide, ending at 170, and
    // the right pad starts at 190. The pedals step by 140 for a width of 120 in the same way.
    GameObject& left = pad(s, &steer, "LeftBtn", "<", {{0, 1}, {40, -40}, {130, 130}}, grey);
    GameObject& right = pad(s, &steer, "RightBtn", ">", {{0, 1}, {190, -40}, {130, 130}}, grey);
    GameObject& gas = pad(s, &canvas, "GasBtn", "GAS", {{1, 1}, {-40, -40}, {120, 170}}, {0.1f, 0.5f, 0.15f, 0.8f});
    GameObject& brake =
        pad(s, &canvas, "BrakeBtn", "BRAKE", {{1, 1}, {-180, -40}, {120, 130}}, {0.6f, 0.1f, 0.1f, 0.8f});
    GameObject& hand = pad(s, &canvas, "HandbrakeBtn", "P", {{1, 1}, {-320, -40}, {110, 90}}, grey);
    // The wheel takes the left pad's offset, and its 260 square covers much of the ground of both
    // steer pads, so the two sets are alternatives. The radius, half the side, turns the square
    // into a disc.
    GameObject& wheel = ui::rect(s, &canvas, "SteeringWheel", {ui::at::bottomLeft, {40, -40}, {260, 260}},
                                 {.color = {0.9f, 0.9f, 0.92f, 0.85f}, .radius = 130.0f});
    wheel.addComponent<engine::UIButton>();
    auto& sw = wheel.addComponent<game::SteeringWheel>();
    // The controller keeps plain pointers into the scene; a control that is rebuilt must be
    // assigned here again.
    vc.leftButton = left.getComponent<engine::UIButton>();
    vc.rightButton = right.getComponent<engine::UIButton>();
    vc.gasButton = gas.getComponent<engine::UIButton>();
    vc.brakeButton = brake.getComponent<engine::UIButton>();
    vc.handbrakeButton = hand.getComponent<engine::UIButton>();
    vc.steeringWheel = &sw;
    vc.steerButtons = &steer;
}

// The callbacks hold references and run after build has returned, so the controller, the bus and
// the lights must outlive the probe.
void addProbe(Scene& s, game::VehicleController& vc, GameObject& bus, game::breakLights& bl) {
    auto& probe = s.create("EventProbe").addComponent<EventProbe>();
    probe.every(1.0, [&vc, &bus] { return drivingLine(vc, bus); });
    // The first halo speaks for the pair; the empty check has to come before the index.
    auto lit = [&bl] { return !bl.halolights.empty() && bl.halolights[0]->activeSelf(); };
    probe.watch("brake lights on", lit);
    // Lights that have not been on yet must not count as going off, so wasLit remembers the first
    // time they were lit. Polled as unlit, lit, unlit, this gives false, false, true. The memory
    // lives inside the lambda, hence mutable.
    probe.watch("brake lights off", [lit, wasLit = false]() mutable {
        bool off = wasLit && !lit();
        wasLit = wasLit || lit();
        return off;
    });
}

void build(Scene& s, bool printEvents) {
    buildDemoGround(s, {.size = 600.0f, .roadWidth = 12.0f, .roadLength = 600.0f, .roadCentreZ = 0.0f});

    // One index selects the model, the controller's set-up and the camera distance, so the three
    // agree on the same bus.
    int busIndex = game::keys::busIndex(s.engine().prefs());
    const game::BusModel& m = game::BusModel::forIndex(busIndex);
    GameObject& bus = s.create("Bus");
    bus.tag = game::tags::Player;
    // This must come before the body and the wheels are made: the collider and the raycast vehicle
    // it leaves on the bus are read below.
    auto& vc = game::VehicleController::equip(bus, busIndex);
    auto& body = meshObject(s, "Body", &bus, box({m.width, m.height - m.groundClearance, m.length}),
                            material({0.95f, 0.75f, 0.10f, 1}));
    body.transform.localPosition = bus.getComponent<engine::BoxCollider>()->center;
    body.getComponent<engine::MeshRenderer>()->blobShadow = true;
    body.getComponent<engine::MeshRenderer>()->blobRadius = m.length * 0.5f;
    auto tyre = cylinder(m.wheelRadius, 0.35f);
    auto rubber = material({0.08f, 0.08f, 0.09f, 1});
    auto& vehicle = *bus.getComponent<engine::RaycastVehicle>();
    for (std::size_t i = 0; i < vehicle.wheels.size(); ++i) {
        // Placed by the physics world each step; the cylinder lies along the wheel's axle (local X).
        GameObject& w = s.create("Wheel" + std::to_string(i));
        // The turn that lays the cylinder on its side goes on a child, because the parent's
        // transform is overwritten by the physics world. All tyres share one mesh and one
        // material.
        GameObject& t = meshObject(s, "Tyre", &w, tyre, rubber);
        t.transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
        vehicle.wheels[i].visual = &w;
    }
    auto halo = unlit({1.0f, 0.1f, 0.05f, 1});
    GameObject& lights = s.create("BrakeLights", &bus);
    auto& bl = lights.addComponent<game::breakLights>();
    for (float side : {-1.0f, 1.0f}) {
        GameObject& h = meshObject(s, "Halo", &bus, box({0.4f, 0.25f, 0.05f}), halo);
        // With a width of 2.5 the halos sit at x = -0.95 and 0.95. Being 0.05 thick and centred
        // 0.03 behind the half length, a halo starts 0.005 clear of a body centred on z = 0, so
        // the faces do not flicker.
        h.transform.localPosition = {side * (m.width * 0.5f - 0.3f), m.groundClearance + 0.6f,
                                     -m.length * 0.5f - 0.03f};
        bl.halolights.push_back(&h);
    }

    GameObject& cam = s.create("MainCamera");
    cam.tag = game::tags::MainCamera;
    cam.addComponent<engine::Camera>();
    auto& chase = cam.addComponent<game::ChaseCamera>();
    chase.target = &bus;
    chase.distance = game::ChaseCamera::normalDistance(busIndex);
    chase.height = 4.0f;

    buildControls(s, vc);
    // No loader in this scene: the wheel may be drawn from the start.
    game::LoadLevel::isGuiwheelShow = true;

    if (printEvents) addProbe(s, vc, bus, bl);
}

}  // namespace

void registerDrivingDemo(engine::Engine& engine, bool printEvents) {
    engine.registerScene("DemoDrive", [printEvents](Scene& s) {
        build(s, printEvents);
        addScreenshotKey(s);
    });
}

}  // namespace content

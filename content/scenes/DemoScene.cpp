/*
 * Builds a drivable demo scene in code: ground and road, a bus, a camera, a HUD and a level
 * controller. The registered builder calls build, which lays the ground first and then creates the
 * objects. GameStart is filled in after them because it takes pointers to the bus, start marker
 * and HUD pieces. When event printing is on, an EventProbe watches those same objects and a few
 * static game flags.
 */
#include "content/scenes/DemoScene.h"

#include "content/EventProbe.h"
#include "content/assets/Meshes.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/SoundControl.h"
#include "game/play/WarningScript.h"

namespace content {

using engine::GameObject;
using engine::Scene;

namespace {

// Returns the object rather than its image, so callers can hide the box or hang a label under it.
GameObject& uiBox(Scene& s, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 off, glm::vec2 size,
                  glm::vec4 color) {
    GameObject& g = s.create(name, parent);
    auto& r = g.addComponent<engine::RectTransform>();
    engine::RectTransform::place(r, anchor, off, size);
    g.addComponent<engine::UIImage>().color = color;
    return g;
}

// Returns the text component, which is what the countdown needs; labels with fixed text ignore the
// result.
engine::UIText& uiLabel(Scene& s, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 off, glm::vec2 size,
                        const std::string& text, float fontSize) {
    GameObject& g = s.create(name, parent);
    auto& r = g.addComponent<engine::RectTransform>();
    engine::RectTransform::place(r, anchor, off, size);
    auto& t = g.addComponent<engine::UIText>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
}

void build(Scene& s, bool printEvents) {
    buildDemoGround(s);

    GameObject& start = s.create("StartCube");
    // A 3 m box centred here has its underside at 1.55 - 1.5 = 0.05 m, just above the road surface
    // at 0.01 m.
    start.transform.localPosition = {0, 1.55f, 0};  // the 3 m body rests on the ground

    GameObject& bus = s.create("Bus");
    bus.tag = "Player";
    auto& br = bus.addComponent<engine::MeshRenderer>();
    br.mesh = box({2.5f, 3.0f, 10.0f});
    br.material = material({0.95f, 0.75f, 0.10f, 1});
    br.blobShadow = true;
    br.blobRadius = 5.0f;
    bus.addComponent<engine::Rigidbody>().mass = 9000.0f;
    // The collider repeats the mesh's size, so change both together, and the start marker's height
    // if the body's height changes.
    bus.addComponent<engine::BoxCollider>().size = {2.5f, 3.0f, 10.0f};
    bus.setActive(false);  // the level controller shows the chosen bus

    GameObject& cam = s.create("MainCamera");
    cam.tag = "MainCamera";
    cam.addComponent<engine::Camera>();
    cam.addComponent<game::ChaseCamera>();

    // HUD
    GameObject& canvas = s.create("Canvas");
    canvas.addComponent<engine::RectTransform>();
    // stretch takes a reference, so the RectTransform must already be on the canvas when it is
    // fetched and dereferenced here.
    engine::RectTransform::stretch(*canvas.getComponent<engine::RectTransform>());
    canvas.addComponent<engine::Canvas>();
    GameObject& clock = uiBox(s, "Clock", &canvas, {0.5f, 0.0f}, {-90, 44}, {56, 56}, {1, 1, 1, 0.9f});
    auto& tw = clock.addComponent<engine::TweenPlayer>();
    tw.duration = 0.4;
    // The scale is set outright from e, 1.0 at 0 and 1.2 at 1, so repeated pulses do not build up.
    tw.apply = [](GameObject& g, float e) { g.transform.localScale = glm::vec3(1.0f + 0.2f * e); };
    engine::UIText& timer = uiLabel(s, "TimerText", &canvas, {0.5f, 0.0f}, {20, 44}, {160, 56}, "", 40);
    GameObject& timeUp = uiBox(s, "TimeUpImg", &canvas, {0.5f, 0.5f}, {0, 0}, {520, 140}, {0.85f, 0.2f, 0.15f, 0.95f});
    // The label is a child of the box, so hiding the box hides the text with it. The four result
    // pictures share one centre and size and would overlap if shown together.
    uiLabel(s, "TimeUpText", &timeUp, {0.5f, 0.5f}, {0, 0}, {500, 120}, "TIME UP", 64);
    timeUp.setActive(false);
    GameObject& failImg = uiBox(s, "FailImg", &canvas, {0.5f, 0.5f}, {0, 0}, {520, 140}, {0.6f, 0.1f, 0.1f, 0.95f});
    uiLabel(s, "FailText", &failImg, {0.5f, 0.5f}, {0, 0}, {500, 120}, "CRASHED", 64);
    failImg.setActive(false);
    GameObject& failImg1 = uiBox(s, "FailImg1", &canvas, {0.5f, 0.5f}, {0, 0}, {520, 140}, {0.6f, 0.1f, 0.1f, 0.95f});
    failImg1.setActive(false);
    GameObject& winImg = uiBox(s, "WinImg", &canvas, {0.5f, 0.5f}, {0, 0}, {520, 140}, {0.15f, 0.6f, 0.2f, 0.95f});
    winImg.setActive(false);
    GameObject& warnPanel = uiBox(s, "WarningPanel", &canvas, {0.5f, 0.0f}, {0, 120}, {600, 60}, {0.95f, 0.6f, 0.1f, 0.9f});
    uiLabel(s, "WarningText", &warnPanel, {0.5f, 0.5f}, {0, 0}, {580, 50}, "Slow down: bus stop ahead", 28);
    warnPanel.setActive(false);

    GameObject& warning = s.create("WarningVolume");
    warning.addComponent<game::WarningScript>().warningPannel = &warnPanel;
    warning.transform.localPosition = {0, 1, 60};

    GameObject& level = s.create("Level");
    auto& gs = level.addComponent<game::GameStart>();
    // The probe's "countdown from 75 s" message is fixed text, so change it along with this value.
    gs.levelTime = 75.0f;
    gs.levelScore = 100;
    gs.level = 1;
    gs.clock = &clock;
    gs.timeUpImg = &timeUp;
    gs.winImg = &winImg;
    gs.failImg = &failImg;
    gs.failImg1 = &failImg1;
    gs.timerTxt = &timer;
    // The four slots hold the same bus, so whichever of them is chosen, this one is shown.
    gs.buses = {&bus, &bus, &bus, &bus};
    gs.startCube = &start;

    if (printEvents) {
        auto& probe = s.create("EventProbe").addComponent<EventProbe>();
        auto* timerPtr = &timer;
        probe.watch("level start: countdown from 75 s", [] { return game::GameStart::instance != nullptr; });
        // Capturing `bus` by reference binds to the scene's object, not to the local name, so the
        // lambda stays valid after build returns, as long as the object itself lives.
        probe.watch("bus shown on the start marker", [&bus] { return bus.isLive(); });
        probe.every(15.0, [timerPtr] { return "countdown " + timerPtr->text; });
        // Red is recognised by a green channel of exactly 0, so a softer red with some green in it
        // would not trigger this line.
        probe.watch("countdown turns red: 10 s left", [timerPtr] { return timerPtr->color.g == 0.0f; });
        probe.watch("time up: \"00:00\", time-up picture shown", [&timeUp] { return timeUp.isLive(); });
        probe.watch("bus held in place", [&bus] {
            // Without a Rigidbody the condition stays false instead of dereferencing null.
            auto* rb = bus.getComponent<engine::Rigidbody>();
            return rb && rb->isKinematic();
        });
        // This and the next condition read static flags, so they report that the sound or panel
        // was asked for, not that it played or appeared.
        probe.watch("fail sound requested", [] { return game::SoundControl::failAudioBool; });
        probe.watch("fail panel requested", [] { return game::LevelManager::isFail; });
    }
}

}  // namespace

void buildDemoGround(Scene& s, const DemoGround& g) {
    s.renderSettings.skyColor = {0.55f, 0.72f, 0.92f};

    GameObject& sun = s.create("Sun");
    sun.addComponent<engine::DirectionalLight>();
    sun.transform.setEulerAngles({50, -30, 0});

    GameObject& ground = s.create("Ground");
    auto& gr = ground.addComponent<engine::MeshRenderer>();
    gr.mesh = plane({g.size, g.size}, {g.size / 10, g.size / 10});
    gr.material = material({0.36f, 0.55f, 0.30f, 1});
    gr.isStatic = true;
    ground.addComponent<engine::BoxCollider>().size = {g.size, 0.2f, g.size};
    // The collider is 0.2 m thick, so centring it at -0.1 puts its top at y = 0, the level that
    // the other heights in the scene are measured from.
    ground.transform.localPosition = {0, -0.1f, 0};

    GameObject& road = s.create("Road");
    auto& rr = road.addComponent<engine::MeshRenderer>();
    rr.mesh = plane({g.roadWidth, g.roadLength});
    rr.material = material({0.22f, 0.22f, 0.24f, 1});
    rr.isStatic = true;
    // The road gets no collider; it is only drawn, 1 cm above y = 0, and the ground's box carries
    // whatever drives over it.
    road.transform.localPosition = {0, 0.01f, g.roadCentreZ};
}

void registerDemoScene(engine::Engine& engine, bool printEvents) {
    // The flag is captured by value because the builder is kept after this function returns.
    engine.registerScene(kDemoScene, [printEvents](Scene& s) { build(s, printEvents); });
}

}  // namespace content

/*
 * Builds a small level in which a bus stands on a start marker while a countdown runs out. build()
 * makes the ground, bus, camera and on-screen pictures, then hands them to a GameStart component,
 * which runs the level from there. Nothing added here drives the bus, so the run is expected to
 * end with the time-up picture and the fail requests that the optional probe watches for.
 * buildDemoGround() is separate from the level, so other demo scenes can stand on the same ground
 * and road.
 */
#include "demos/DemoScene.h"

#include "content/EventProbe.h"
#include "content/assets/Meshes.h"
#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/SoundControl.h"
#include "game/play/WarningScript.h"
#include "engine/ui/Widgets.h"
#include "content/scenes/ScreenshotKey.h"

namespace content {

using engine::GameObject;
using engine::Scene;
namespace ui = engine::ui;

namespace {

struct DemoHud {
    GameObject *clock, *timeUp, *failImg, *failImg1, *winImg, *warnPanel;
    engine::UIText* timer;
};

DemoHud buildHud(Scene& s) {
    DemoHud h{};
    GameObject& canvas = ui::canvas(s, "Canvas");
    h.clock = &ui::rect(s, &canvas, "Clock", {{0.5f, 0.0f}, {-90, 44}, {56, 56}}, {.color = {1, 1, 1, 0.9f}});
    auto& tw = h.clock->addComponent<engine::TweenPlayer>();
    tw.duration = 0.4;
    // Scales the clock with the tween's value: 0 leaves it at its normal size and 1 makes it 1.2
    // times as large, so 56 becomes about 67. The tween is only set up here; GameStart receives
    // the clock through gs.clock.
    tw.apply = [](GameObject& g, float e) { g.transform.localScale = glm::vec3(1.0f + 0.2f * e); };
    h.timer = &ui::label(s, &canvas, "TimerText", "", {{0.5f, 0.0f}, {20, 44}, {160, 56}}, {.fontSize = 40});
    h.timeUp =
        &ui::rect(s, &canvas, "TimeUpImg", {{0.5f, 0.5f}, {0, 0}, {520, 140}}, {.color = {0.85f, 0.2f, 0.15f, 0.95f}});
    ui::label(s, h.timeUp, "TimeUpText", "TIME UP", {{0.5f, 0.5f}, {0, 0}, {500, 120}}, {.fontSize = 64});
    // The time-up, fail and win pictures share the same spot in the centre of the screen, so they
    // start hidden and are meant to be shown one at a time.
    h.timeUp->setActive(false);
    h.failImg =
        &ui::rect(s, &canvas, "FailImg", {{0.5f, 0.5f}, {0, 0}, {520, 140}}, {.color = {0.6f, 0.1f, 0.1f, 0.95f}});
    ui::label(s, h.failImg, "FailText", "CRASHED", {{0.5f, 0.5f}, {0, 0}, {500, 120}}, {.fontSize = 64});
    h.failImg->setActive(false);
    h.failImg1 =
        &ui::rect(s, &canvas, "FailImg1", {{0.5f, 0.5f}, {0, 0}, {520, 140}}, {.color = {0.6f, 0.1f, 0.1f, 0.95f}});
    h.failImg1->setActive(false);
    h.winImg =
        &ui::rect(s, &canvas, "WinImg", {{0.5f, 0.5f}, {0, 0}, {520, 140}}, {.color = {0.15f, 0.6f, 0.2f, 0.95f}});
    h.winImg->setActive(false);
    h.warnPanel = &ui::rect(s, &canvas, "WarningPanel", {{0.5f, 0.0f}, {0, 120}, {600, 60}},
                            {.color = {0.95f, 0.6f, 0.1f, 0.9f}});
    ui::label(s, h.warnPanel, "WarningText", "Slow down: bus stop ahead", {{0.5f, 0.5f}, {0, 0}, {580, 50}},
              {.fontSize = 28});
    h.warnPanel->setActive(false);
    return h;
}

void addProbe(Scene& s, GameObject& bus, const DemoHud& h) {
    auto& probe = s.create("EventProbe").addComponent<EventProbe>();
    // Copied out because h refers to a local of build() that is gone by the time the probe runs
    // its conditions. The lambdas may hold the label's pointer, but not a reference to h; the
    // capture of h.timeUp below follows the same rule.
    auto* timerPtr = h.timer;
    probe.watch("level start: countdown from 75 s", [] { return game::GameStart::instance != nullptr; });
    probe.watch("bus shown on the start marker", [&bus] { return bus.isLive(); });
    probe.every(15.0, [timerPtr] { return "countdown " + timerPtr->text; });
    // Compares green with exactly zero, so this fires for a colour set outright to pure red; a
    // fade would match only at its end.
    probe.watch("countdown turns red: 10 s left", [timerPtr] { return timerPtr->color.g == 0.0f; });
    probe.watch("time up: \"00:00\", time-up picture shown", [t = h.timeUp] { return t->isLive(); });
    probe.watch("bus held in place", [&bus] {
        auto* rb = bus.getComponent<engine::Rigidbody>();
        return rb && rb->isKinematic();
    });
    probe.watch("fail sound requested", [] { return game::SoundControl::failAudioBool; });
    probe.watch("fail panel requested", [] { return game::LevelManager::isFail; });
}

void build(Scene& s, bool printEvents) {
    buildDemoGround(s);

    GameObject& start = s.create("StartCube");
    start.transform.localPosition = {0, 1.55f, 0};  // the 3 m body rests on the ground

    GameObject& bus = s.create("Bus");
    bus.tag = game::tags::Player;
    auto& br = bus.addComponent<engine::MeshRenderer>();
    br.mesh = box({2.5f, 3.0f, 10.0f});
    br.material = material({0.95f, 0.75f, 0.10f, 1});
    br.blobShadow = true;
    br.blobRadius = 5.0f;
    // Gravity is left at its default, unlike in the crash demo, so the body needs the ground's
    // collider under it.
    bus.addComponent<engine::Rigidbody>().mass = 9000.0f;
    bus.addComponent<engine::BoxCollider>().size = {2.5f, 3.0f, 10.0f};
    bus.setActive(false);  // the level controller shows the chosen bus

    GameObject& cam = s.create("MainCamera");
    cam.tag = game::tags::MainCamera;
    cam.addComponent<engine::Camera>();
    cam.addComponent<game::ChaseCamera>();

    DemoHud h = buildHud(s);

    GameObject& warning = s.create("WarningVolume");
    warning.addComponent<game::WarningScript>().warningPannel = h.warnPanel;
    warning.transform.localPosition = {0, 1, 60};

    GameObject& level = s.create("Level");
    auto& gs = level.addComponent<game::GameStart>();
    gs.levelTime = 75.0f;
    gs.levelScore = 100;
    gs.level = 1;
    gs.clock = h.clock;
    gs.timeUpImg = h.timeUp;
    gs.winImg = h.winImg;
    gs.failImg = h.failImg;
    gs.failImg1 = h.failImg1;
    gs.timerTxt = h.timer;
    // One bus in all four slots, so the choice of bus makes no difference here.
    gs.buses = {&bus, &bus, &bus, &bus};
    gs.startCube = &start;

    // The probe reads the timer and pictures through h, so buildHud() has to have run by now.
    if (printEvents) addProbe(s, bus, h);
}

}  // namespace

void buildDemoGround(Scene& s, const DemoGround& g) {
    s.environment().skyColor = {0.55f, 0.72f, 0.92f};

    GameObject& sun = s.create("Sun");
    sun.addComponent<engine::DirectionalLight>();
    sun.transform.setEulerAngles({50, -30, 0});

    GameObject& ground = s.create("Ground");
    auto& gr = ground.addComponent<engine::MeshRenderer>();
    gr.mesh = plane({g.size, g.size}, {g.size / 10, g.size / 10});
    gr.material = material({0.36f, 0.55f, 0.30f, 1});
    gr.isStatic = true;
    // The box is 0.2 m thick and its object sits at y = -0.1, which puts the top face at exactly y
    // = 0. The heights of the start markers are chosen against that level, so changing one number
    // here means changing the other.
    ground.addComponent<engine::BoxCollider>().size = {g.size, 0.2f, g.size};
    ground.transform.localPosition = {0, -0.1f, 0};

    GameObject& road = s.create("Road");
    auto& rr = road.addComponent<engine::MeshRenderer>();
    rr.mesh = plane({g.roadWidth, g.roadLength});
    rr.material = material({0.22f, 0.22f, 0.24f, 1});
    rr.isStatic = true;
    // The road is only drawn: it has no collider, and vehicles rest on the ground's box 1 cm below
    // it. With the default 300 m length centred on z = 100 it runs from z = -50 to 250, so there
    // is road behind a bus starting at the origin.
    road.transform.localPosition = {0, 0.01f, g.roadCentreZ};
}

void registerDemoScene(engine::Engine& engine, bool printEvents) {
    // printEvents is captured by value because the scene is built later, when the engine calls
    // this.
    engine.registerScene(kDemoScene, [printEvents](Scene& s) {
        build(s, printEvents);
        addScreenshotKey(s);
    });
}

}  // namespace content

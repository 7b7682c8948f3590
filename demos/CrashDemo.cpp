// "DemoCrash": the bus drives into a standing traffic car, takes the respawn video, is put back
// on the last respawn point, crashes again and declines, and the level fails.
#include <cmath>

#include "content/EventProbe.h"
#include "content/assets/Meshes.h"
#include "demos/BuiltinScenes.h"
#include "demos/DemoScene.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadLevel.h"
#include "game/outreach/Ads_Manager.h"
#include "game/shared/Tags.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/services/ads/DesktopAds.h"
#include "game/services/ads/ScriptedAds.h"
#include "game/services/Services.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/Respawn.h"
#include "game/play/SoundControl.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/world/movingCars.h"
#include "engine/ui/Widgets.h"
#include "content/scenes/ScreenshotKey.h"

namespace content {

using engine::GameObject;
using engine::Scene;
namespace ui = engine::ui;

namespace {

// Axis-aligned test in world space: the boxes overlap when their centres are closer than half
// their summed sizes on x, y and z. Rotation and scale are not taken into account, so it suits
// unrotated boxes like this scene's, and faces that merely touch do not count. For example, a 10 m
// box and a 4.5 m box centred at z = 60 have a reach of 7.25 m, so they meet once the first one's
// centre passes z = 52.75.
bool overlaps(const engine::BoxCollider& a, const engine::BoxCollider& b) {
    glm::vec3 d = glm::abs((a.gameObject().transform.position() + a.center.get()) -
                           (b.gameObject().transform.position() + b.center.get()));
    glm::vec3 reach = (a.size.get() + b.size.get()) * 0.5f;
    return d.x < reach.x && d.y < reach.y && d.z < reach.z;
}

// The demo's player: drives the bus straight ahead, answers the respawn offers (yes the first
// time, no the second) and finishes a scripted video after a while. Where no physics reports the
// touches, it reports them to the trigger components itself, so the demo runs either way.
class DemoDriver final : public engine::Component {
public:
    // build() has to set these pointers before the first update(), which follows them without null
    // checks. Only probe may stay null, as it does when no events are printed.
    GameObject* bus = nullptr;
    GameObject* respawnPanel = nullptr;
    engine::BoxCollider* busBox = nullptr;
    engine::BoxCollider* carBox = nullptr;
    engine::BoxCollider* triggerBox = nullptr;
    game::Respawn* respawnTrigger = nullptr;
    EventProbe* probe = nullptr;
    float speed = 8.0f;

    void start() override {
        // A scripted video plays until this player has watched it for a while.
        if (auto* scripted = dynamic_cast<game::ScriptedAds*>(game::Services::video)) {
            // With the answer cleared, the video's end is left to watchVideo(), which calls
            // finishVideo() itself. Under any other video service scripted_ stays null and
            // watchVideo() does nothing.
            scripted->answer.reset();
            scripted_ = scripted;
        }
    }

    // The bus moves first, so touches are judged at this frame's position, while held is the state
    // from before the move. A kinematic body marks the bus as held; a live offer panel stops it as
    // well.
    void update() override {
        float dt = time().dt();
        auto* rb = bus->getComponent<engine::Rigidbody>();
        bool held = rb && rb->isKinematic();
        if (!held && !respawnPanel->isLive()) {
            glm::vec3 p = bus->transform.position();
            bus->transform.setPosition({p.x, p.y, p.z + speed * dt});
        }
        touchFallbacks(held);
        answerOffer(dt);
        watchVideo(dt);
    }

private:
    void say(const std::string& s) {
        if (probe) probe->say(s);
    }

    void touchFallbacks(bool held) {
        bool inTrigger = overlaps(*busBox, *triggerBox);
        // Reports one entry per visit: inTrigger_ holds the previous frame's result, and only a
        // change from outside to inside counts. The flag is kept up to date even when physics does
        // the reporting.
        if (inTrigger && !inTrigger_ && !engine().physics()) respawnTrigger->onTriggerEnter(*busBox);
        inTrigger_ = inTrigger;
        // A touch the physics has not reported within two frames is reported here.
        bool touching = carBox->enabled && overlaps(*busBox, *carBox) && !held;
        // Counts frames of unbroken contact. A frame apart, a held bus or a disabled car collider
        // sets it back to zero. With physics the handler is called on the second frame, without it
        // on the first. The count then restarts, so contact that goes on is reported again unless
        // the bus has been held or the collider switched off.
        carFrames_ = touching ? carFrames_ + 1 : 0;
        if (carFrames_ >= 2 || (touching && !engine().physics())) {
            carFrames_ = 0;
            if (auto* d = bus->getComponent<game::crash>()) d->onTriggerEnter(*carBox);
        }
    }

    // One answer per offer, after a moment's thought: yes the first time, no the second.
    void answerOffer(float dt) {
        // A hidden panel ends the offer: the delay and the answered flag are reset for the next
        // one, while offers_ keeps its count across offers.
        if (!respawnPanel->isLive()) {
            offerTime_ = 0;
            answered_ = false;
            return;
        }
        offerTime_ += dt;
        // The first offer is answered after 1.5 s and later ones after 2 s, both inside the 7 s
        // that the probe's text gives for the ring. answered_ prevents a second click while the
        // panel is still up.
        if (answered_ || offerTime_ < (offers_ == 0 ? 1.5f : 2.0f)) return;
        answered_ = true;
        say(offers_ == 0 ? "player taps Respawn" : "player taps No thanks");
        // Clicking by name runs the onClick set up in build(), so these names must match the ones
        // passed to demoButton(). The increment yields the old count: 0 picks RespawnButton,
        // anything later NoThanksButton. It has to come after say(), which chooses its text from
        // the same count.
        engine().ui().clickByName(scene(), offers_++ == 0 ? "RespawnButton" : "NoThanksButton");
    }

    void watchVideo(float) {
        // With no video playing the count goes back to zero, so each video is watched for its full
        // 3 s.
        if (!scripted_ || !scripted_->videoPlaying()) {
            videoTime_ = 0;
            return;
        }
        // Unscaled frame time keeps the count going even if the scene's clock is slowed or stopped
        // during the video.
        videoTime_ += time().unscaledDeltaTime;
        if (videoTime_ < 3.0) return;
        say("respawn video watched to the end");
        scripted_->finishVideo(game::ShowResult::Finished);
    }

    game::ScriptedAds* scripted_ = nullptr;
    bool inTrigger_ = false;
    bool answered_ = false;
    int carFrames_ = 0;
    int offers_ = 0;
    float offerTime_ = 0;
    double videoTime_ = 0;
};

// A plain light button with a dark caption, on the panel's centre line.
void demoButton(Scene& s, GameObject* parent, const char* name, const char* text, glm::vec2 off,
                std::function<void()> onClick) {
    // The object's name is what DemoDriver's click looks up; the caption is a child object. At x
    // offsets of -125 and 125, two buttons 220 wide leave a gap of 30 between them.
    GameObject& g = ui::rect(s, parent, name, {ui::at::center, off, {220, 70}}, {.color = {0.95f, 0.95f, 0.95f, 1}});
    g.addComponent<engine::UIButton>().onClick = std::move(onClick);
    ui::label(s, &g, "Text", text, {ui::at::center, {0, 0}, {210, 60}},
              {.color = {0.1f, 0.1f, 0.1f, 1}, .fontSize = 28});
}

// Makes a box whose mesh and collider share one size, so what is seen is what is hit. `at` is the
// position of the object, which has no parent here. The shadow radius is half the longer
// horizontal side: 5 m for the 10 m bus, 2.25 m for the 4.5 m car.
GameObject& solid(Scene& s, const char* name, const char* tag, glm::vec3 size, glm::vec4 color, glm::vec3 at) {
    GameObject& g = s.create(name);
    g.tag = tag;
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = box(size);
    r.material = material(color);
    r.blobShadow = true;
    r.blobRadius = std::max(size.x, size.z) * 0.5f;
    g.addComponent<engine::BoxCollider>().size = size;
    g.transform.localPosition = at;
    return g;
}

// Plain pointers to objects that belong to the scene. buildHud() fills this by position, and
// several neighbours have the same type, so a changed member order must be matched in its return
// statement or panels get swapped without a compile error.
struct CrashHud {
    engine::UIText* timer;
    GameObject *warnPanel, *failImg, *respawnPanel;
    engine::UIImage* ring;
    GameObject* failPanel;
    engine::UIText* failCoins;
    GameObject* completePanel;
    engine::UIText* winCoins;
};

// The clock, the warning, the crash picture and the respawn, fail and complete panels.
CrashHud buildHud(Scene& s) {
    GameObject& canvas = ui::canvas(s, "Canvas");
    engine::UIText& timer = ui::label(s, &canvas, "Text", "", {{0.5f, 0.0f}, {0, 44}, {160, 56}}, {.fontSize = 40});
    GameObject& warnPanel =
        ui::rect(s, &canvas, "WarningPanel", {{0.5f, 0}, {0, 120}, {600, 60}}, {.color = {0.95f, 0.6f, 0.1f, 0.9f}});
    warnPanel.setActive(false);
    GameObject& failImg =
        ui::rect(s, &canvas, "FailImg", {{0.5f, 0.3f}, {0, 0}, {520, 120}}, {.color = {0.6f, 0.1f, 0.1f, 0.95f}});
    ui::label(s, &failImg, "Text", "CRASHED", {{0.5f, 0.5f}, {0, 0}, {500, 100}}, {.fontSize = 56});
    failImg.setActive(false);

    GameObject& respawnPanel =
        ui::rect(s, &canvas, "RespawnPanel", {{0.5f, 0.5f}, {0, 0}, {560, 360}}, {.color = {0.1f, 0.12f, 0.2f, 0.95f}});
    ui::label(s, &respawnPanel, "Text", "Watch a video to carry on?", {{0.5f, 0.0f}, {0, 50}, {520, 60}},
              {.fontSize = 32});
    auto* ring =
        ui::rect(s, &respawnPanel, "RespawnRing", {{0.5f, 0.5f}, {0, -10}, {110, 110}}, {.color = {1, 0.8f, 0.1f, 1}})
            .getComponent<engine::UIImage>();
    // The ring is drawn as a radial fill and starts empty; buildBus() hands it to the crash
    // detector as its fillImage.
    ring->fill = engine::UIImage::Fill::Radial360;
    ring->fillAmount = 0.0f;
    // Must start hidden: DemoDriver takes a live panel for an offer, stops the bus and begins
    // counting towards an answer.
    respawnPanel.setActive(false);

    GameObject& failPanel =
        ui::rect(s, &canvas, "FailPanel", {{0.5f, 0.5f}, {0, 0}, {600, 400}}, {.color = {0.2f, 0.05f, 0.05f, 0.95f}});
    ui::label(s, &failPanel, "Text", "Level failed", {{0.5f, 0.0f}, {0, 60}, {560, 60}}, {.fontSize = 44});
    engine::UIText& failCoins =
        ui::label(s, &failPanel, "Text", "", {{0.5f, 0.5f}, {0, 0}, {300, 50}}, {.fontSize = 32});
    failPanel.setActive(false);
    GameObject& completePanel = ui::rect(s, &canvas, "CompletePanel", {{0.5f, 0.5f}, {0, 0}, {600, 400}},
                                         {.color = {0.05f, 0.2f, 0.08f, 0.95f}});
    engine::UIText& winCoins =
        ui::label(s, &completePanel, "Text", "", {{0.5f, 0.5f}, {0, 0}, {300, 50}}, {.fontSize = 32});
    completePanel.setActive(false);
    return {&timer, &warnPanel, &failImg, &respawnPanel, ring, &failPanel, &failCoins, &completePanel, &winCoins};
}

void addProbe(Scene& s, GameObject& bus, GameObject& pointA, game::crash& detector, DemoDriver& driver,
              GameObject& respawnPanel, GameObject& failPanel) {
    // The conditions below are evaluated after this function has returned. Their reference
    // captures name scene objects rather than locals, and held is copied into the lambdas that use
    // it.
    auto& probe = s.create("EventProbe").addComponent<EventProbe>();
    driver.probe = &probe;
    // Relies on buildBus() having added a Rigidbody; there is no null check.
    auto held = [&bus] { return bus.getComponent<engine::Rigidbody>()->isKinematic(); };
    probe.watch("level start: the bus drives towards a traffic car",
                [] { return game::GameStart::instance != nullptr; });
    probe.watch("bus passes a respawn trigger: respawn point A",
                [&detector, &pointA] { return detector.carSpawningPoint == &pointA; });
    probe.watch("crash into traffic: bus held, traffic frozen",
                [held] { return held() && game::movingCars::moveCarBool; });
    probe.watch("hit car's box collider off", [&detector] { return detector.DISABLE && !detector.DISABLE->enabled; });
    probe.watch("respawn offer shown, ring filling for 7 s", [&respawnPanel] { return respawnPanel.isLive(); });
    // Handles both video services, as the demo can run with either. A cast from a null or
    // different service gives null, and the condition is then simply false.
    probe.watch("respawn video playing", [] {
        if (auto* s = dynamic_cast<game::ScriptedAds*>(game::Services::video)) return s->videoPlaying();
        if (auto* d = dynamic_cast<game::DesktopAds*>(game::Services::video)) return d->fullScreenShowing();
        return false;
    });
    // Needs the bus free again and within 0.5 m of the point. At 8 m/s it drives out of that
    // radius in about 0.06 s, so the condition holds for only a few frames.
    probe.watch("respawned: bus back on respawn point A, driving again", [held, &bus, &pointA] {
        return game::LoadLevel::isGuiwheelShow && !held() &&
               glm::length(bus.transform.position() - pointA.transform.position()) < 0.5f;
    });
    probe.watch("hit car's box collider on again",
                [&detector] { return detector.DISABLE && detector.DISABLE->enabled; });
    probe.watch("level failed: fail sequence", [] { return game::GameStart::failBool; });
    // The planned run ends in failure, so this line showing up in the output means the outcome has
    // changed.
    probe.watch("level won", [] { return game::GameStart::winBool; });
    probe.watch("fail panel shown", [&failPanel] { return failPanel.isLive(); });
}

// The bus drives by its transform; its crash detector offers the respawn.
GameObject& buildBus(Scene& s, GameObject& firstSpawn, GameObject& respawnPanel, engine::UIImage* ring) {
    // Centred at y = 1.6, the 3 m body hangs 0.1 m above the ground. It stays at that height
    // because gravity is off and DemoDriver changes only z.
    GameObject& bus = solid(s, "Bus", game::tags::Player, {2.5f, 3.0f, 10.0f}, {0.95f, 0.75f, 0.10f, 1}, {0, 1.6f, 0});
    auto& body = bus.addComponent<engine::Rigidbody>();
    body.mass = 9000.0f;
    body.useGravity = false;  // the demo moves it by its transform
    // A second, slightly larger box used as a trigger around the solid one. It reaches 0.2 m
    // further at the front and back and 0.1 m at the sides, so it meets the car before the solid
    // body does.
    auto& busVolume = bus.addComponent<engine::BoxCollider>();
    busVolume.size = {2.7f, 3.2f, 10.4f};
    busVolume.isTrigger = true;
    auto& detector = bus.addComponent<game::crash>();
    // Gives the detector a respawn point from the outset, for a crash that comes before any
    // respawn trigger has been passed.
    detector.carSpawningPoint = &firstSpawn;
    detector.RespawnPannel = &respawnPanel;
    detector.fillImage = ring;
    bus.setActive(false);  // the level controller shows the chosen bus
    return bus;
}

void buildCameraAndSound(Scene& s, GameObject& warnPanel) {
    GameObject& cam = s.create("MainCamera");
    cam.tag = game::tags::MainCamera;
    cam.addComponent<engine::Camera>();
    cam.addComponent<game::ChaseCamera>();

    s.create("WarningVolume").addComponent<game::WarningScript>().warningPannel = &warnPanel;
    GameObject& sound = s.create("Sound");
    sound.addComponent<game::SoundControl>();
}

void build(Scene& s, bool printEvents) {
    game::LevelSelection::level = 1;  // the level a menu would have handed over
    buildDemoGround(s);
    GameObject& adverts = s.create("Adverts");
    adverts.addComponent<game::Ads_Manager>();

    GameObject& start = s.create("StartCube");
    start.transform.localPosition = {0, 1.6f, 0};
    GameObject& firstSpawn = s.create("FirstSpawnPoint");
    firstSpawn.transform.localPosition = {0, 1.6f, 0};
    GameObject& pointA = s.create("RespawnPointA");
    pointA.transform.localPosition = {0, 1.6f, 22};

    // The traffic car waits on the road; the bus runs into it.
    GameObject& car =
        solid(s, "TrafficCar", game::tags::MovingCar, {2.0f, 1.6f, 4.5f}, {0.8f, 0.15f, 0.15f, 1}, {0, 0.8f, 60});
    // Kinematic, so the collision does not push the car and it is still at z = 60 for the second
    // crash.
    car.addComponent<engine::Rigidbody>().setKinematic(true);

    GameObject& trigger = s.create("RespawnTriggerA");
    auto& triggerBox = trigger.addComponent<engine::BoxCollider>();
    // With the 10 m bus body the reach along z is 6 m, so the bus counts as inside from z = 16 to
    // 28. Point A at z = 22 lies within that stretch, well short of the car.
    triggerBox.size = {10, 4, 2};
    triggerBox.isTrigger = true;
    trigger.transform.localPosition = {0, 1.6f, 22};
    auto& respawn = trigger.addComponent<game::Respawn>();
    respawn.triggeredSpawnPoint = &pointA;

    CrashHud hud = buildHud(s);
    engine::UIText& timer = *hud.timer;
    GameObject& warnPanel = *hud.warnPanel;
    GameObject& failImg = *hud.failImg;
    GameObject& respawnPanel = *hud.respawnPanel;
    engine::UIImage* ring = hud.ring;
    GameObject& failPanel = *hud.failPanel;
    engine::UIText& failCoins = *hud.failCoins;
    GameObject& completePanel = *hud.completePanel;
    engine::UIText& winCoins = *hud.winCoins;

    GameObject& bus = buildBus(s, firstSpawn, respawnPanel, ring);
    auto& detector = *bus.getComponent<game::crash>();

    buildCameraAndSound(s, warnPanel);

    GameObject& panels = s.create("Panels");
    // The level manager has to exist before the buttons, whose handlers keep a reference to it.
    // The reference is to the scene's component, so it stays usable after build() returns.
    auto& lm = panels.addComponent<game::LevelManager>();
    lm.completePanel = &completePanel;
    lm.failpanel = &failPanel;
    lm.failscores = &failCoins;
    lm.winScores = &winCoins;
    demoButton(s, &respawnPanel, "RespawnButton", "Respawn", {-125, 110}, [&lm] { lm.Respawn(); });
    demoButton(s, &respawnPanel, "NoThanksButton", "No thanks", {125, 110}, [&lm] { lm.Nothanks(); });

    GameObject& level = s.create("Level");
    auto& gs = level.addComponent<game::GameStart>();
    // Driving to the car takes about 6.6 s, the return from point A about 3.8 s, and the two
    // answers and the video 6.5 s. That is some 17 s plus the game's own delays, so the clock
    // should not run out first.
    gs.levelTime = 120.0f;
    gs.levelScore = 100;
    gs.timerTxt = &timer;
    gs.failImg = &failImg;
    // The same bus fills all four slots, so whichever of them is chosen gives this one.
    gs.buses = {&bus, &bus, &bus, &bus};
    gs.startCube = &start;

    GameObject& player = s.create("DemoPlayer");
    auto& driver = player.addComponent<DemoDriver>();
    driver.bus = &bus;
    driver.respawnPanel = &respawnPanel;
    driver.busBox = bus.getComponent<engine::BoxCollider>();
    driver.carBox = car.getComponent<engine::BoxCollider>();
    driver.triggerBox = &triggerBox;
    driver.respawnTrigger = &respawn;

    // Comes last because the probe needs the finished bus, panels and driver, and sets
    // driver.probe itself.
    if (printEvents) addProbe(s, bus, pointA, detector, driver, respawnPanel, failPanel);
}

}  // namespace

void registerCrashDemo(engine::Engine& engine, bool printEvents) {
    // The scene is built when the engine runs this callback, after registration has returned, so
    // printEvents is captured by value.
    engine.registerScene("DemoCrash", [printEvents](Scene& s) {
        build(s, printEvents);
        addScreenshotKey(s);
    });
}

}  // namespace content

/*
 * Runs the real game without a window for a single test and lets the test act as the player. The
 * constructor gives the engine an empty data directory, services and a scripted input backend; a
 * level or menu load then supplies the scene. Input is queued against coming frame numbers and
 * does nothing until frames run: taps and key holds run those frames themselves, while drive
 * leaves that to its caller. Lookups read the current scene, so pointers they return must be
 * fetched again after another load.
 */
#include "scenarios/Scenario.h"

#include <algorithm>
#include <fstream>

#include "content/scenes/LevelScenes.h"
#include "content/scenes/MainMenuScene.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Render.h"
#include "game/frontend/LevelSelection.h"
#include "game/services/ads/DesktopAds.h"
#include "game/play/GameStart.h"
#include "game/shared/Common.h"
#include "game/Registry.h"
#include "game/shared/SavedKeys.h"

namespace scenario {

namespace {
std::filesystem::path freshDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scenario";
    // Parameterised tests have slashes in their names, which would otherwise nest directories:
    // "Levels/SolidWorld" becomes "Levels_SolidWorld".
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / "qv-scenarios" / name;
    // Wiped before use, not after, so saved choices from an earlier run cannot leak in and a
    // finished test's files stay for inspection.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

Scenario::Scenario() : dataDir(freshDataDir()) {
    game::resetStatics();
    // The desktop adverts exactly as shipped, but online whatever this machine's interfaces say.
    std::filesystem::path settings = dataDir / "settings.toml";
    {
        // The enclosing braces close both streams, so the copy is flushed to disk before
        // installServices gets its path.
        std::ifstream shipped(std::string(QV_CONTENT_DIR) + "/settings.toml");
        std::ofstream out(settings);
        // Only a line starting exactly with "network =" is replaced, and it is replaced whole; the
        // rest is copied unchanged.
        for (std::string line; std::getline(shipped, line);)
            out << (line.rfind("network =", 0) == 0 ? "network = \"online\"" : line) << '\n';
    }
    services = game::installServices(
        engine, {.settingsFile = settings, .dataDir = dataDir, .adverts = game::AdvertKind::Desktop});
    // The engine takes ownership, so the raw pointer is taken before the move. It is valid only
    // while this backend stays installed.
    auto scripted = std::make_unique<engine::ScriptedInput>();
    input = scripted.get();
    engine.setInputBackend(std::move(scripted));
    content::registerMainMenuScene(engine, false);
}

Scenario::~Scenario() {
    // The scene goes before the services its components may still call.
    engine.setInputBackend(nullptr);
    services.reset();
    game::resetStatics();
}

// The choices are written before the load so that the new scene starts with them in place. Each
// call overwrites them all: starting {.level = 11} after a rain level puts mode back to 0.
void Scenario::startLevel(const LevelStart& start) {
    content::registerLevelScenes(engine, {.printEvents = false, .autopilot = start.autopilot});
    auto& p = engine.prefs();
    p.setInt(game::keys::Bus, start.bus);
    p.setInt(game::keys::Mode, start.mode);
    p.setInt(game::keys::Coins, start.coins);
    game::LevelSelection::level = start.level;
    engine.loadSceneNow(game::levels::sceneFor(start.level));
}

void Scenario::openMainMenu() { engine.loadSceneNow("MainMenu"); }

bool Scenario::runUntil(const std::function<bool()>& done, double maxSeconds) {
    // Sixty frames count as one second, so 200 allows 12000 frames. The condition is first checked
    // after a frame, and a limit that truncates to 0 returns false without checking it.
    int limit = static_cast<int>(maxSeconds * 60.0);
    for (int i = 0; i < limit; ++i) {
        engine.frame();
        if (done()) return true;
    }
    return false;
}

engine::GameObject* Scenario::live(const std::string& name) const {
    for (const auto& o : const_cast<engine::Engine&>(engine).scene().objects())
        if (o->name == name && o->isLive()) return o.get();
    return nullptr;
}

engine::GameObject* Scenario::renderingCamera() {
    engine::Camera* cam = engine::activeCamera(engine.scene());
    return cam ? &cam->gameObject() : nullptr;
}

std::string Scenario::clock() const {
    auto* gs = game::GameStart::instance;
    return gs && gs->timerTxt ? gs->timerTxt->text : std::string();
}

engine::GameObject* Scenario::bus() const {
    auto* gs = game::GameStart::instance;
    return gs ? game::at(gs->buses, gs->busIndex) : nullptr;
}

// Each object is judged by its own alpha, so a clear panel holding one visible label is not clear.
// Empty text counts as clear whatever its colour.
bool Scenario::drawnClear(const engine::GameObject& g) {
    auto* img = g.getComponent<engine::UIImage>();
    auto* text = g.getComponent<engine::UIText>();
    if ((img && img->color.a > 0.02f) || (text && !text->text.empty() && text->color.a > 0.02f)) return false;
    return std::all_of(g.children().begin(), g.children().end(),
                       [](const engine::GameObject* c) { return drawnClear(*c); });
}

std::vector<engine::RectTransform*> Scenario::liveLabelsAndControls() {
    engine.ui().collect(engine.scene());
    std::vector<engine::RectTransform*> out;
    for (engine::RectTransform* r : engine.ui().drawOrder()) {
        auto& g = r->gameObject();
        bool control = g.getComponent<engine::UIButton>() != nullptr;
        auto* text = g.getComponent<engine::UIText>();
        if (control || (text && !text->text.empty())) out.push_back(r);
    }
    return out;
}

bool Scenario::tap(const std::string& buttonName) {
    engine::GameObject* b = live(buttonName);
    EXPECT_NE(b, nullptr) << "no live button " << buttonName;
    // EXPECT_NE records the failure but does not return, so this check keeps a null button from
    // the overload.
    return b && tap(b);
}

bool Scenario::reachable(const std::string& buttonName) {
    engine::GameObject* b = live(buttonName);
    EXPECT_NE(b, nullptr) << "no live button " << buttonName;
    return b && reachable(b);
}

bool Scenario::reachable(engine::GameObject* button) {
    auto* rect = button->getComponent<engine::RectTransform>();
    if (!rect || !button->getComponent<engine::UIButton>()) {
        ADD_FAILURE() << button->name << " is not a button";
        return false;
    }
    engine.ui().collect(engine.scene());
    engine::RectTransform* top = engine.ui().hit(rect->rect().center());
    // The press goes to the element hit, so the button itself must be on top, not even a child.
    bool reached = top && &top->gameObject() == button;
    EXPECT_TRUE(reached) << button->name << " is covered at its centre by "
                         << (top ? top->gameObject().name : std::string("nothing"));
    return reached;
}

bool Scenario::tap(engine::GameObject* button) {
    bool reached = reachable(button);
    // The hit test works in UI coordinates but the scripted click takes window ones, hence the
    // conversion. The click is sent even if the button was covered, and then lands on whatever
    // lies there.
    glm::vec2 px = engine.ui().toWindow(button->getComponent<engine::RectTransform>()->rect().center());
    input->add(engine.time().frameCount + 1, "click", {std::to_string(px.x), std::to_string(px.y)});
    frames(2);
    return reached;
}

void Scenario::placeBus(glm::vec3 target, glm::vec3 from, float distance) {
    engine::GameObject* b = bus();
    ASSERT_NE(b, nullptr);
    glm::vec3 dir = target - from;
    // Flattened before normalising, so distance is measured along the ground. With target
    // (0,0,50), from (0,0,0) and distance 14, the bus stands at z = 36 facing +z. The two points
    // must differ horizontally, or the direction has no length to normalise.
    dir.y = 0;
    dir = glm::normalize(dir);
    glm::vec3 at = target - dir * distance;
    at.y = b->transform.position().y;
    b->transform.setPosition(at);
    b->transform.lookAt(at + dir);
    if (auto* rb = b->getComponent<engine::Rigidbody>()) {
        // Speed left from an earlier drive would otherwise carry on from the new position.
        rb->setVelocity(glm::vec3(0));
        rb->setAngularVelocity(glm::vec3(0));
    }
}

// All three values are sent each time, so drive(1.0f) also centres the steering and releases the
// brake.
void Scenario::drive(float throttle, float steer, float brake) {
    auto f = engine.time().frameCount + 1;
    input->add(f, "throttle", {std::to_string(throttle)});
    input->add(f, "steer", {std::to_string(steer)});
    input->add(f, "brake", {std::to_string(brake)});
}

std::vector<engine::GameObject*> Scenario::tagged(const std::string& tag) const {
    std::vector<engine::GameObject*> out;
    for (const auto& o : const_cast<engine::Engine&>(engine).scene().objects())
        if (o->tag == tag && o->isLive()) out.push_back(o.get());
    return out;
}

bool Scenario::closeAdvert() {
    // Looked up with live rather than tapped by name, so having no advert open returns false
    // without failing the test.
    for (const char* name : {game::DesktopAds::kCloseButton, game::DesktopAds::kSkipButton})
        if (engine::GameObject* b = live(name)) return tap(b);
    return false;
}

void Scenario::press(engine::Key key) { hold(key, 1); }

void Scenario::hold(engine::Key key, int n) {
    // At frame 100 with n = 6, the key goes down at 101 and up at 107; running n + 1 frames
    // includes the release.
    auto f = engine.time().frameCount;
    input->add(f + 1, "down", {engine::keyName(key)});
    input->add(f + 1 + static_cast<std::uint64_t>(n), "up", {engine::keyName(key)});
    frames(n + 1);
}

}  // namespace scenario

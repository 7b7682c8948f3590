// The runtime: owns the clock, scheduler, backends and the active scene, and runs the frame.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Profile.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class PrefsStore;
class Input;
class InputBackend;
class AudioSystem;
class AudioBackend;
class RenderBackend;
class PhysicsWorld;
class UISystem;
struct Image;

// Outside services the platform provides; desktop and tests each supply their own.
struct PlatformServices {
    std::function<void(const std::string& url)> openUrl;
    std::function<bool()> networkReachable;  // any interface up
    std::function<void()> keepScreenAwake;
    // Hands the usage log to the player (a download in a browser). Empty where the data folder
    // is on the player's own disk already.
    std::function<void()> exportUsageLog;
    // A page cannot close itself: where false, nothing offers to quit.
    bool canQuit = true;
    // Where the button that asks for tilt steering is (window units), so the page can ask from
    // the player's tap on it; an empty rectangle when none is shown. Empty where no one asks.
    std::function<void(float x, float y, float w, float h)> tiltAskAt;
};

// One frame a stand-in clock asks for: its real time, and whether game time stood still in it.
struct ClockFrame {
    double dt = 0.0;
    bool held = false;
};

struct EngineConfig {
    bool headless = true;  // fixed 1/60 s frames, deterministic
    // False when no one looks at the frames (a headless run timed or played to its outcome):
    // what only the eye reads, such as the route map's dots, is left where it was.
    bool seen = true;
    double fixedFrame = Time::kFixedFrame;
};

class Engine {
public:
    explicit Engine(EngineConfig cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- scenes ----
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Takes effect at the end of the current frame; the last request in a frame wins.
    void loadScene(const std::string& name);
    void reloadScene();
    // Immediately, outside a frame: used at start-up and by tests.
    void loadSceneNow(const std::string& name);
    Scene& scene() { return *scene_; }
    bool hasActiveScene() const { return scene_ != nullptr; }
    const std::string& pendingScene() const { return pendingScene_; }
    // Every scene load requested so far, in order (tests and the headless runner read it).
    const std::vector<std::string>& sceneRequests() const { return sceneRequests_; }

    // ---- the frame ----
    // Runs one frame. Headless engines ignore realDt and step exactly fixedFrame.
    // With a clock set, runs the frames it gives instead (a replay plays its recorded ones) and
    // draws only the last.
    void frame(double realDt = Time::kFixedFrame);
    using Clock = std::function<void(double realDt, std::vector<ClockFrame>& out)>;
    void setClock(Clock c) { clock_ = std::move(c); }
    bool hasClock() const { return static_cast<bool>(clock_); }
    // Game time not yet stepped by physics, for a replay to start where its recording did.
    double fixedAccumulator() const { return fixedAccumulator_; }
    void setFixedAccumulator(double a) { fixedAccumulator_ = a; }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until `seconds` of game time have passed (time scale must be > 0).
    void runFor(double seconds);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    FrameProfile& profile() { return profile_; }

    // ---- services ----
    PrefsStore& prefs() { return *prefs_; }
    // Returns the store it replaces.
    std::unique_ptr<PrefsStore> setPrefs(std::unique_ptr<PrefsStore> p);
    Input& input() { return *input_; }
    // Returns the backend it replaces.
    std::unique_ptr<InputBackend> setInputBackend(std::unique_ptr<InputBackend> b);
    InputBackend* inputBackend() { return inputBackend_.get(); }
    AudioSystem& audio() { return *audio_; }
    void setAudioBackend(std::unique_ptr<AudioBackend> b);
    RenderBackend& renderer() { return *renderer_; }
    void setRenderBackend(std::unique_ptr<RenderBackend> b);
    PhysicsWorld* physics() { return physics_.get(); }
    void setPhysics(std::unique_ptr<PhysicsWorld> p);
    UISystem& ui() { return *ui_; }
    PlatformServices& platform() { return platform_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool headless() const { return cfg_.headless; }
    bool seen() const { return cfg_.seen; }

private:
    void switchScene();
    void runFrame(double dt, bool heldByClock, bool draw);
    EngineConfig cfg_;
    Clock clock_;
    std::vector<ClockFrame> clockFrames_;
    Time time_;
    Scheduler scheduler_;
    RoutineRunner routines_{time_};
    FrameProfile profile_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<InputBackend> inputBackend_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderBackend> renderer_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UISystem> ui_;
    PlatformServices platform_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    std::vector<std::string> sceneRequests_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool freshScene_ = false;
};

}  // namespace engine

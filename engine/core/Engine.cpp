#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/bullet/BulletWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "engine/core/Log.h"

namespace engine {

Engine::Engine(EngineConfig cfg)
    : cfg_(cfg),
      prefs_(PrefsStore::inMemory()),
      input_(std::make_unique<Input>()),
      audio_(std::make_unique<AudioSystem>(std::make_unique<NullAudio>())),
      renderer_(std::make_unique<NullRenderer>()),
      physics_(std::make_unique<BulletWorld>()),
      ui_(std::make_unique<UISystem>()) {
    platform_.openUrl = [](const std::string&) {};
    platform_.networkReachable = [] { return false; };
    platform_.keepScreenAwake = [] {};
}

Engine::~Engine() {
    // Physics is cleared while the objects still exist, and the commit comes last so that prefs
    // written during teardown are stored too.
    if (scene_) {
        if (physics_) physics_->clear();
        scene_->destroyAll();
    }
    scene_.reset();
    if (prefs_) prefs_->commit();
}

// Hands the old store back without committing it; the caller now owns it.
std::unique_ptr<PrefsStore> Engine::setPrefs(std::unique_ptr<PrefsStore> p) {
    return std::exchange(prefs_, std::move(p));
}
std::unique_ptr<InputBackend> Engine::setInputBackend(std::unique_ptr<InputBackend> b) {
    return std::exchange(inputBackend_, std::move(b));
}
void Engine::setAudioBackend(std::unique_ptr<AudioBackend> b) { audio_->setBackend(std::move(b)); }
void Engine::setRenderBackend(std::unique_ptr<RenderBackend> b) { renderer_ = std::move(b); }
void Engine::setPhysics(std::unique_ptr<PhysicsWorld> p) { physics_ = std::move(p); }

void Engine::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

// Only notes the name: a second request in the same frame replaces the first as pending, but both
// stay in the request list.
void Engine::loadScene(const std::string& name) {
    pendingScene_ = name;
    sceneRequests_.push_back(name);
}

void Engine::reloadScene() {
    if (scene_) loadScene(scene_->name());
}

void Engine::loadSceneNow(const std::string& name) {
    pendingScene_ = name;
    switchScene();
}

void Engine::switchScene() {
    // Emptied before the lookup, so an unknown name is reported once and the current scene stays,
    // and a load requested by the builder itself survives as a new request.
    std::string name = std::exchange(pendingScene_, {});
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        log::error("no scene named '{}'", name);
        return;
    }
    auto next = std::make_unique<Scene>(*this, name);
    if (scene_) {
        if (physics_) physics_->clear();
        // Persistent objects move over before the old scene is destroyed, or they would go with
        // it.
        scene_->transferPersistent(*next);
    }
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(next);
    if (old) old->destroyAll();  // drops its components' pending calls and routines
    old.reset();
    scene_->beginBuild();
    it->second(*scene_);
    scene_->endBuild();
    freshScene_ = true;
}

void Engine::frame(double realDt) {
    if (!clock_) {
        runFrame(cfg_.headless ? cfg_.fixedFrame : std::clamp(realDt, 0.0, Time::kMaxFrame), false, true);
        return;
    }
    clockFrames_.clear();
    // A copy: the clock may drop itself while it runs, and so may any frame it gives.
    Clock clock = clock_;
    clock(realDt, clockFrames_);
    // The loop walks its own copy, so nothing a frame does to the member can disturb it.
    std::vector<ClockFrame> frames = clockFrames_;
    if (frames.empty()) {
        // Nothing due: the picture again, and not one step of the scene.
        if (scene_) {
            ui_->collect(*scene_);
            renderer_->render(*scene_, *ui_);
        }
        // A load the clock asked for (the way out of a replay) still lands at this frame's end.
        if (!pendingScene_.empty()) switchScene();
        return;
    }
    for (std::size_t i = 0; i < frames.size(); ++i) runFrame(frames[i].dt, frames[i].held, i + 1 == frames.size());
}

void Engine::runFrame(double dt, bool heldByClock, bool draw) {
    // A freshly loaded scene's first frame takes no game time: loading never eats the countdown.
    if (std::exchange(freshScene_, false)) dt = 0.0;
    time_.unscaledDeltaTime = dt;
    // With dt 1/60 and time scale 0.5, game time gains 1/120 s while unscaled time gains the full
    // 1/60; a held frame adds nothing to game time.
    time_.deltaTime = time_.held() || heldByClock ? 0.0 : dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;
    if (!scene_) return;
    Scene& s = *scene_;
    profile_.beginFrame();

    // 1. input, and the UI's reaction to the pointer
    input_->beginFrame();
    if (inputBackend_) inputBackend_->poll(*input_, time_);
    if (ui_->safeArea() != input_->safeArea) ui_->setSafeArea(input_->safeArea);
    ui_->setViewport(input_->windowSize);
    ui_->processPointer(s, *input_);
    ui_->processFocus(s, *input_);
    profile_.end(FrameProfile::Input);

    // 2. fixed steps due
    fixedAccumulator_ += time_.deltaTime;
    // With a 1/60 s step, a 1/30 s frame steps twice, and half-speed frames step every second
    // time. The epsilon lets a sum that rounding left just short still count, and the small
    // negative remainder that may follow is reset below.
    while (fixedAccumulator_ >= time_.fixedDeltaTime - Time::kEpsilon) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        if (physics_) physics_->step(s, static_cast<float>(time_.fixedDeltaTime));
        profile_.end(FrameProfile::Physics);
        s.runFixedUpdates();
        profile_.end(FrameProfile::Updates);
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // 3. first-live
    s.runPendingStarts();

    // 4. per frame, creation order
    s.runUpdates();
    profile_.end(FrameProfile::Updates);

    // 5. delayed calls, then routines
    scheduler_.runDue(time_);
    routines_.resumeDue();
    profile_.end(FrameProfile::Scheduled);

    // 6. late
    s.runLateUpdates();
    // Takes real time rather than game time, so sound advances even while game time is held.
    audio_->update(dt);
    profile_.end(FrameProfile::Updates);

    // 7. render, then end-of-frame routines
    ui_->collect(s);
    // The UI is collected even for frames that are not drawn; only the rendering is skipped.
    if (draw) renderer_->render(s, *ui_);
    routines_.resumeEndOfFrame();
    profile_.end(FrameProfile::Render);

    // 8. durable prefs, deferred destruction, pending scene load
    prefs_->commit();
    s.flushDestroyed();
    // Kept after all use of `s`, since switching destroys the scene it refers to.
    if (!pendingScene_.empty()) switchScene();
    profile_.end(FrameProfile::Commit);
    profile_.endFrame();
}

// Turns seconds into a frame count with the time scale read once: 2 s at scale 0.5 and 1/60 s
// frames is 240 frames. A scale of zero or below counts as 1, which keeps the division finite.
void Engine::runFor(double seconds) {
    double step = cfg_.fixedFrame * (time_.timeScale > 0 ? time_.timeScale : 1.0);
    long long n = std::llround(seconds / step);
    for (long long i = 0; i < n; ++i) frame();
}

}  // namespace engine

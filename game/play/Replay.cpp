/*
 * Records a level attempt as it is played and runs it again from the recording. While recording,
 * ReplayInput stores the input and frame time it is polled with, and lateUpdate() marks the first
 * outcome. watch() swaps the saved keys, services, clock and input for replay ones, keeps the
 * originals in the file-level session and reloads the scene, whose LevelReplay finds that session
 * and takes over. From then on runClock() feeds recorded frames to the engine, check() compares
 * the result with the record, and back() returns what was swapped before it drops the session.
 */
#include "game/play/Replay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Render.h"
#include "engine/ui/Translate.h"
#include "engine/ui/UI.h"
#include "game/outreach/Ads_Manager.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/services/Services.h"
#include "game/services/ads/VideoAdService.h"

namespace game {

namespace {

constexpr const char* kMenuScene = "MainMenu";
// Seconds a replay plays on past the outcome at most, for the banner and the panel.
constexpr double kTail = 10.0;
// A reproduced run lands on the recorded outcome exactly; the slack only absorbs rounding.
constexpr double kTimeSlack = 1e-6;
constexpr float kPlaceSlack = 0.01f;
// Frames run between two pictures at most, so a slow machine is not buried by 4x.
constexpr std::size_t kMostFramesPerPicture = 16;
// 1800 frames cover the 10 s of kTail at up to 180 frames a second.
constexpr std::size_t kKeptPastOutcome = 60 * 30;

// What the replay took from the game and must give back, together with its playback state.
// realPrefs is owned here until back() moves it into the engine again; the service pointers are
// only borrowed.
struct Session {
    std::shared_ptr<ReplayRecord> record;
    ReplayInput* input = nullptr;
    std::unique_ptr<engine::PrefsStore> realPrefs;
    Analytics* analytics = nullptr;
    VideoAdService* video = nullptr;
    ShareService* share = nullptr;
    bool rewarded = false;
    bool offerUp = false;
    bool audioPaused = false;
    LevelReplay::State state = LevelReplay::State::Playing;
    ReplaySpeed speed = ReplaySpeed::x1;
    ReplayView view = ReplayView::Chase;
    double budget = 0.0;
    bool fastForward = false;  // the way back was taken mid-replay: run the rest unseen
    std::size_t videoAnswer = 0;
    GameObject* pressed = nullptr;  // the overlay button a live finger went down on
    bool dragging = false;
    glm::vec2 lastPointer{0.0f};
    bool padCameraHeld = false;
    LevelReplay* keeper = nullptr;  // the replayed scene's; the panel's scene is going as it starts
};
// Kept outside the component because it has to outlive the scene change between watch() and the
// replayed level. Having a value is what makes a replay active.
std::optional<Session> session;

// The outcome of this scene's level: until its controller starts, the last attempt's still stands.
Outcome outcomeNow() { return GameStart::instance ? GameStart::outcome : Outcome::None; }

// Null when there is no level controller, so callers test the result before using it.
GameObject* drivenBus() {
    GameStart* gs = GameStart::instance;
    return gs ? at(gs->buses, gs->busIndex) : nullptr;
}

// Called with the real time since the last picture; the frames it adds to out are the ones the
// engine steps. The live input comes first, so the controls also answer while the replay stands
// still and no frames are added.
void runClock(engine::Engine& e, double realDt, std::vector<engine::ClockFrame>& out) {
    Session& s = *session;
    s.input->pollLive(e.time());
    if (LevelReplay::instance) replayControls(*LevelReplay::instance, s.input->live(), e.ui(), realDt);
    // The controls may have gone through back() and dropped the session, which leaves s dangling,
    // so session has to be tested before s is read.
    if (!session || s.state != LevelReplay::State::Playing) return;
    const auto& frames = s.record->frames;
    const std::size_t end = s.record->endFrame();
    std::size_t i = s.input->played();
    if (s.fastForward) {
        for (; i < end; ++i) out.push_back({frames[i].dt, frames[i].held});
        return;
    }
    // Real time is saved up and spent on recorded frames. At 4x a picture of 1/60 s adds 4/60 s,
    // enough for four recorded frames of 1/60 s; at 1x a recorded frame of 1/30 s waits for two
    // such pictures. The cap stops a long stall from being followed by a burst of catching up.
    s.budget = std::min(s.budget + realDt * static_cast<double>(s.speed), 0.25);
    while (i < end && out.size() < kMostFramesPerPicture) {
        double dt = frames[i].dt;
        // Frames of zero length cost nothing and pass even on an empty budget. The small allowance
        // keeps rounding from delaying a frame that is exactly due.
        if (dt > 0.0 && dt > s.budget + 1e-9) break;
        s.budget -= dt;
        out.push_back({dt, frames[i].held});
        ++i;
    }
}

}  // namespace

// Without an outcome the whole recording counts. With the outcome on frame 600 and the next press
// in frame 700, less than 10 s later, the result is 700 and frame 699 is the last one played.
std::size_t ReplayRecord::endFrame() const {
    if (outcomeFrame < 0) return frames.size();
    std::size_t end = static_cast<std::size_t>(outcomeFrame) + 1;
    double shown = 0.0;
    while (end < frames.size() && shown < kTail) {
        const engine::Input& in = inputs[frames[end].input];
        bool press = !in.pointerEvents().empty();
        for (int k = 0; k < static_cast<int>(engine::Key::Count) && !press; ++k)
            press = in.keyDown(static_cast<engine::Key>(k));
        // The player's next press, or an advert taking the screen, is where the attempt's own ends.
        if (press || frames[end].held) break;
        shown += frames[end].dt;
        ++end;
    }
    return end;
}

// ---- input ----

ReplayInput& ReplayInput::install(engine::Engine& e) {
    // Wrapping a second time would stack one recorder on another, so an installed wrapper is
    // reused.
    if (auto* mine = dynamic_cast<ReplayInput*>(e.inputBackend())) return *mine;
    auto wrapper = std::make_unique<ReplayInput>();
    ReplayInput& r = *wrapper;
    // The engine owns the wrapper and the wrapper owns the backend it replaced. The reference r is
    // taken before the move because the pointer is empty afterwards.
    r.inner_ = e.setInputBackend(std::move(wrapper));
    return r;
}

void ReplayInput::poll(engine::Input& in, const engine::Time& t) {
    if (playing_) {
        // Each frame's input whole, as it stood after the live poll of the attempt.
        if (next_ < playing_->frames.size()) in = playing_->inputs[playing_->frames[next_].input];
        // Counts on past the end of the recording too, so played() is the number of polls since
        // play(), and the frame being run is played() - 1.
        ++next_;
        return;
    }
    if (inner_) inner_->poll(in, t);
    // Long enough past the outcome for any replay of it: the panel may stay up for hours.
    if (!recording_ ||
        (recording_->outcomeFrame >= 0 &&
         recording_->frames.size() > static_cast<std::size_t>(recording_->outcomeFrame) + kKeptPastOutcome))
        return;
    auto& inputs = recording_->inputs;
    // Compared with the latest stored input only: polls of A, A, B, A store A, B, A and give the
    // frames the indices 0, 0, 1, 2. Long stretches of unchanged input thus cost one entry.
    if (inputs.empty() || !(in == inputs.back())) inputs.push_back(in);
    recording_->frames.push_back({t.unscaledDeltaTime, static_cast<std::uint32_t>(inputs.size() - 1), t.held()});
}

void ReplayInput::play(const ReplayRecord* r) {
    recording_ = nullptr;
    playing_ = r;
    next_ = 0;
}

void ReplayInput::pollLive(const engine::Time& t) {
    live_.beginFrame();
    // Asked before the frame counts itself, and while a replay stands still no frame counts:
    // the live side keeps its own count so its events come due.
    std::uint64_t counted = liveTime_.frameCount;
    liveTime_ = t;
    liveTime_.frameCount = std::max(t.frameCount + 1, counted + 1);
    if (inner_) inner_->poll(live_, liveTime_);
}

void ReplayInput::stop(engine::Input& engineInput) {
    playing_ = nullptr;
    next_ = 0;
    live_.beginFrame();
    // Replaces the last recorded input, which would otherwise stay in the engine as if the player
    // were still holding it.
    engineInput = live_;
}

// ---- the level's replay keeper ----

void LevelReplay::resetStatics() {
    instance = nullptr;
    last.reset();
    session.reset();
    rewardedReadyFilter = {};
    Ads_Manager::quiet = false;
}

bool LevelReplay::replaying() { return session.has_value(); }
LevelReplay::State LevelReplay::state() const { return session ? session->state : State::Recording; }
ReplaySpeed LevelReplay::speed() const { return session ? session->speed : ReplaySpeed::x1; }
ReplayView LevelReplay::view() const { return session ? session->view : ReplayView::Chase; }

void LevelReplay::awake() {
    publish(instance, this);
    // A session set up by watch() is still there when the reloaded scene wakes, and that is how
    // the new keeper knows to replay instead of starting a fresh record.
    if (session) beginReplay();
    else beginRecording();
}

void LevelReplay::onDestroy() {
    withdraw(instance, this);
    if (session && session->keeper == this) {
        // Carried off mid-replay: give the player everything back.
        session->state = State::Ended;
        back();
        return;
    }
    // This is the panel's scene going away as its replay loads. The input and the video filter
    // already belong to the replay and must not be cleared.
    if (session) return;
    ReplayInput::install(engine()).recordInto(nullptr);
    rewardedReadyFilter = {};
}

void LevelReplay::beginRecording() {
    auto r = std::make_shared<ReplayRecord>();
    r->version = version;
    r->scene = scene().name();
    r->level = flags::LevelSelection::level;
    r->mode = flags::LevelSelection::modeIndex;
    r->prefs = engine().prefs().values();
    r->startTime = engine().time().time;
    // The physics time carried over at the start decides which frames contain a fixed step, so a
    // replay has to begin with the same amount.
    r->startAccumulator = engine().fixedAccumulator();
    // last owns the record while ReplayInput and the filter below hold plain pointers to it. The
    // filter compares its pointer with last before writing, so it leaves a replaced record alone.
    last = r;
    ReplayInput::install(engine()).recordInto(r.get());
    ReplayRecord* raw = r.get();
    rewardedReadyFilter = [raw](bool ready) {
        if (last.get() == raw) raw->videoReady.push_back(ready);
        return ready;
    };
    hide(overlay);
    if (camera) camera->setActive(false);
}

void LevelReplay::beginReplay() {
    session->keeper = this;
    showControls();
    if (camera) camera->setActive(true);
}

void LevelReplay::watch() {
    // Needs a finished attempt, since check() has nothing to compare with before an outcome is
    // recorded.
    if (session || !last || last->outcomeFrame < 0) return;
    if (last->version != version) {
        setText(noticeText, engine::N_("This replay was recorded by another version of the game."));
        show(notice);
        return;
    }
    engine::Engine& e = engine();
    Session s;
    s.record = last;
    s.input = &ReplayInput::install(e);
    s.input->recordInto(nullptr);
    if (Ads_Manager::Instance) Ads_Manager::Instance->HideLargeAdmobBanner();
    // Pending changes are committed to the real store before the scratch copy, filled with the
    // keys as the attempt began, takes its place.
    e.prefs().commit();
    auto scratch = engine::PrefsStore::inMemory();
    for (const auto& [key, value] : last->prefs) scratch->setInt(key, value);
    s.realPrefs = e.setPrefs(std::move(scratch));
    // No advert, event or share leaves a replay.
    s.analytics = std::exchange(Services::analytics, nullptr);
    Ads_Manager::quiet = true;
    s.video = std::exchange(Services::video, nullptr);
    s.share = std::exchange(Services::share, nullptr);
    s.rewarded = LevelManager::rewarded;
    if (LevelManager* lm = LevelManager::instance) {
        GameObject* offer = at(lm->DoubleCoinsPannel, 0);
        s.offerUp = offer && offer->isLive();
    }
    s.audioPaused = e.audio().paused();
    // Has to come before the filter, the clock and the scene load, which all read the session.
    session = std::move(s);
    // The level asks as the attempt did, and hears what it heard.
    rewardedReadyFilter = [](bool) {
        Session& cur = *session;
        const auto& answers = cur.record->videoReady;
        // Answers are handed out in recorded order, one for each question; once they run out the
        // reply is no.
        return cur.videoAnswer < answers.size() && answers[cur.videoAnswer++];
    };
    flags::LevelSelection::level = last->level;
    flags::LevelSelection::modeIndex = last->mode;
    e.time().time = last->startTime;
    e.setFixedAccumulator(last->startAccumulator);
    session->input->play(last.get());
    e.setClock([&e](double dt, std::vector<engine::ClockFrame>& out) { runClock(e, dt, out); });
    e.loadScene(last->scene);
}

void LevelReplay::back() {
    if (!session) return;
    Session& s = *session;
    // Leaving halfway would land on a level without its ending, so the remaining frames are run in
    // one go and check() calls back() again at the end.
    if (s.state == State::Playing) {
        s.fastForward = true;
        return;
    }
    engine::Engine& e = engine();
    // Copied now because s is gone after session.reset(), and the scene must load only once the
    // real keys and services are in place.
    bool toMenu = s.state == State::Unreproducible;
    e.setClock({});
    s.input->stop(e.input());
    e.setPrefs(std::move(s.realPrefs));
    Services::analytics = s.analytics;
    Ads_Manager::quiet = false;
    Services::video = s.video;
    Services::share = s.share;
    rewardedReadyFilter = {};
    LevelManager::rewarded = s.rewarded;
    e.audio().setPaused(s.audioPaused);
    if (LevelManager* lm = LevelManager::instance; lm && !s.offerUp) {
        // The offer belongs to the attempt: a replay never opens it again.
        hide(at(lm->DoubleCoinsPannel, 0));
        lm->stopAllRoutines();
    }
    session.reset();
    hide(overlay);
    if (camera) camera->setActive(false);
    if (toMenu) e.loadScene(kMenuScene);
    else if (Ads_Manager::Instance) Ads_Manager::Instance->ShowLargeAdmobBanner();
}

void LevelReplay::setSpeed(ReplaySpeed sp) {
    if (!session) return;
    session->speed = sp;
    showControls();
}

void LevelReplay::toggleView() {
    if (!session) return;
    session->view = session->view == ReplayView::Chase ? ReplayView::Orbit : ReplayView::Chase;
    showControls();
}

void LevelReplay::lateUpdate() {
    if (!session) {
        ReplayRecord* r = last.get();
        if (r && r->outcomeFrame < 0 && outcomeNow() != Outcome::None && !r->frames.empty()) {
            // This frame's input was already stored when it was polled, so the last entry is the
            // current frame. Later frames leave the mark alone because outcomeFrame is no longer
            // negative.
            r->outcomeFrame = static_cast<int>(r->frames.size()) - 1;
            r->outcome = outcomeNow();
            r->outcomeTime = engine().time().time - r->startTime;
            if (GameObject* bus = drivenBus()) r->busAt = bus->transform.position();
        }
        return;
    }
    if (session->state == State::Playing && session->input->played() > 0) check(session->input->played() - 1);
    placeCamera();
}

// The replay must meet the recorded outcome on its frame, at its time and place, or it says so.
void LevelReplay::check(std::size_t frame) {
    Session& s = *session;
    const ReplayRecord& r = *s.record;
    bool ended = outcomeNow() != Outcome::None;
    bool agrees = true;
    if (static_cast<int>(frame) < r.outcomeFrame) {
        agrees = !ended;
    } else if (static_cast<int>(frame) == r.outcomeFrame) {
        GameObject* bus = drivenBus();
        agrees = ended && outcomeNow() == r.outcome &&
                 std::abs(engine().time().time - r.startTime - r.outcomeTime) <= kTimeSlack && bus &&
                 glm::distance(bus->transform.position(), r.busAt) <= kPlaceSlack;
    }
    if (!agrees) {
        s.state = State::Unreproducible;
        engine().audio().setPaused(true);
        engine::log::warn("replay of level {} left its recording at frame {}; stopped", r.level, frame);
        showControls();
        return;
    }
    if (frame + 1 >= r.endFrame()) {
        s.state = State::Ended;
        engine().audio().setPaused(true);
        showControls();
        // The state is Ended by now, so this call gets past the Playing test in back() and
        // restores the game.
        if (s.fastForward) back();
    }
}

void LevelReplay::placeCamera() {
    GameObject* bus = drivenBus();
    if (!camera || !bus || !session) return;
    glm::vec3 p = bus->transform.position() + glm::vec3(0.0f, 1.5f, 0.0f);
    glm::vec3 eye;
    if (session->view == ReplayView::Chase) {
        glm::vec3 f = bus->transform.forward();
        f.y = 0.0f;
        // A bus pointing straight up or down has no level heading to normalize, so a fixed one is
        // used.
        f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);
        eye = p - f * 14.0f + glm::vec3(0.0f, 4.5f, 0.0f);
    } else {
        float yaw = glm::radians(orbitYaw), pitch = glm::radians(orbitPitch);
        // With the starting angles and distance, yaw 0, pitch 20 and 18 m, the eye is about 16.9 m
        // along z and 6.2 m above the point it looks at.
        eye = p + orbitDistance *
                      glm::vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
    }
    camera->transform.setPosition(eye);
    camera->transform.lookAt(p);
}

void LevelReplay::showControls() {
    show(overlay);
    hide(notice);
    if (!session) return;
    for (std::size_t i = 0; i < speedBtns.size(); ++i) {
        auto* b = speedBtns[i] ? speedBtns[i]->getComponent<engine::UIButton>() : nullptr;
        // Buttons 0, 1 and 2 stand for speeds 1, 2 and 4; the one for the current speed cannot be
        // pressed.
        if (b) b->interactable = static_cast<int>(session->speed) != (1 << i);
    }
    // The caption names the view the button switches to, not the current one.
    setText(viewCaption, session->view == ReplayView::Chase ? engine::N_("Orbit camera") : engine::N_("Chase camera"));
    // At its end the replay shows the panel it ended on, which says enough.
    const char* msg = session->state == State::Unreproducible ? engine::N_("This replay could not be reproduced.") : "";
    setText(message, msg);
    if (message) setShown(message->gameObject().parent(), *msg != '\0');
}

// ---- live controls ----

namespace {
GameObject* overlayButtonAt(LevelReplay& r, engine::UISystem& ui, glm::vec2 windowPoint) {
    engine::RectTransform* hit = ui.hit(ui.toCanvas(windowPoint));
    // The hit may be a child of a button, such as its caption, so the search climbs through the
    // parents.
    for (GameObject* g = hit ? &hit->gameObject() : nullptr; g; g = g->parent()) {
        if (g == r.backBtn || g == r.viewBtn) return g;
        for (GameObject* b : r.speedBtns)
            if (g == b) return g;
    }
    return nullptr;
}

void pressOverlay(LevelReplay& r, GameObject* b) {
    if (b == r.backBtn) r.back();
    else if (b == r.viewBtn) r.toggleView();
    for (std::size_t i = 0; i < r.speedBtns.size(); ++i)
        if (b == r.speedBtns[i]) r.setSpeed(static_cast<ReplaySpeed>(1 << i));
}
}  // namespace

void replayControls(LevelReplay& r, const engine::Input& live, engine::UISystem& ui, double realDt) {
    Session& s = *session;
    using engine::Key;
    for (const auto& ev : live.pointerEvents()) {
        if (ev.type == engine::PointerEvent::Type::Down) {
            s.pressed = overlayButtonAt(r, ui, ev.position);
            s.dragging = !s.pressed;
        } else if (ev.type == engine::PointerEvent::Type::Up) {
            GameObject* b = std::exchange(s.pressed, nullptr);
            s.dragging = false;
            // A press counts only when the finger lifts over the button it went down on; sliding
            // off cancels it.
            if (b && overlayButtonAt(r, ui, ev.position) == b) pressOverlay(r, b);
            // The press may have ended the replay, and s refers into the session, so nothing below
            // may run without one.
            if (!session) return;
        } else if (s.dragging) {
            glm::vec2 d = ev.position - s.lastPointer;
            if (s.view == ReplayView::Chase && glm::length(d) > 2.0f) r.toggleView();
            // Moving the pointer 100 units to the left adds 30 degrees of yaw. The pitch limits
            // keep the camera above the bus and short of looking straight down.
            r.orbitYaw -= d.x * 0.3f;
            r.orbitPitch = std::clamp(r.orbitPitch + d.y * 0.2f, 5.0f, 80.0f);
        }
        s.lastPointer = ev.position;
    }
    if (live.keyDown(Key::Escape)) {
        r.back();
        if (!session) return;
    }
    // True only on the first frame the pad button is down: the exchange returns whether it was
    // already held, and the next line clears that on release.
    bool padCamera = live.padCamera && !std::exchange(s.padCameraHeld, live.padCamera);
    if (!live.padCamera) s.padCameraHeld = false;
    if (live.keyDown(Key::C) || padCamera) r.toggleView();
    if (live.keyDown(Key::Space))
        r.setSpeed(s.speed == ReplaySpeed::x1   ? ReplaySpeed::x2
                   : s.speed == ReplaySpeed::x2 ? ReplaySpeed::x4
                                                : ReplaySpeed::x1);
    // Keys and the stick turn the free camera; Q and E bring it closer or further.
    float dt = static_cast<float>(std::clamp(realDt, 1.0 / 240.0, 0.1));
    float turn = (live.key(Key::Left) || live.key(Key::A) ? 1.0f : 0.0f) -
                 (live.key(Key::Right) || live.key(Key::D) ? 1.0f : 0.0f) - live.padSteer;
    float tip = (live.key(Key::Up) || live.key(Key::W) ? 1.0f : 0.0f) -
                (live.key(Key::Down) || live.key(Key::S) ? 1.0f : 0.0f) + live.padThrottle - live.padBrake;
    float zoom = (live.key(Key::E) ? 1.0f : 0.0f) - (live.key(Key::Q) ? 1.0f : 0.0f);
    if ((turn != 0.0f || tip != 0.0f || zoom != 0.0f) && s.view == ReplayView::Chase) r.toggleView();
    // dt is at most 0.1 s, so after a stall a held key turns the camera by no more than 9 degrees.
    r.orbitYaw += turn * 90.0f * dt;
    r.orbitPitch = std::clamp(r.orbitPitch + tip * 45.0f * dt, 5.0f, 80.0f);
    r.orbitDistance = std::clamp(r.orbitDistance + zoom * 12.0f * dt, 6.0f, 60.0f);
    // Nothing steps while the replay stands at its end: the camera still answers.
    if (s.state != LevelReplay::State::Playing) r.placeCamera();
}

}  // namespace game

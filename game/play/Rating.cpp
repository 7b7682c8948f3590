/*
 * Turns the bus's motion into passenger comfort, and a won run into stars and saved bests. On
 * physics steps LevelRating differences the bus velocity, smooths the result and passes its length
 * to ComfortMeter, which drains or refills a level and remembers its lowest point. On displayed
 * frames it paints the gauge and, once GameStart reports a win, rates the run a single time. The
 * lowest comfort and the time left decide the stars, and recordRun() merges them with the saved
 * values before the panel texts are filled in.
 */
#include "game/play/Rating.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Translate.h"
#include "game/play/GameStart.h"
#include "game/shared/SavedKeys.h"

namespace game {

namespace {
constexpr const char* kTimeFormat = engine::N_("Time left {1} s   Stops served {2}");
constexpr const char* kComfortFormat = engine::N_("Comfort {1}%   Coins {2}");
constexpr const char* kNewBestFormat = engine::N_("New best time: {1} s");
constexpr const char* kBestFormat = engine::N_("Best time: {1} s");

constexpr glm::vec4 kCalm{0.25f, 0.85f, 0.4f, 1.0f};
constexpr glm::vec4 kUneasy{0.95f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 kUpset{0.92f, 0.25f, 0.2f, 1.0f};

std::string tenthsText(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }
}  // namespace

void ComfortMeter::feel(float accel, float dt) {
    if (!std::isfinite(accel) || !(dt > 0.0f)) return;
    if (accel <= limits.comfortable) {
        recover(dt);
        return;
    }
    // The floor keeps the division valid when harsh is set no higher than comfortable. With the
    // default limits 2.25 m/s² gives a share of 0.5 and drains 0.05 of the meter a second; from 6
    // m/s² the share stays at 3, or 0.3 a second.
    float span = std::max(limits.harsh - limits.comfortable, 1e-3f);
    // Past `harsh` a passenger stumbles: the drain keeps growing, up to three times its rate.
    float share = std::min((accel - limits.comfortable) / span, 3.0f);
    level_ = std::max(level_ - limits.drainPerSecond * share * dt, 0.0f);
    lowest_ = std::min(lowest_, level_);
}

// Leaves lowest_ alone, so a bad moment still counts against the comfort star after the meter has
// refilled.
void ComfortMeter::recover(float dt) {
    if (dt > 0.0f) level_ = std::min(level_ + limits.recoverPerSecond * dt, 1.0f);
}

int starsFor(const RunFigures& run) {
    if (!run.won) return 0;
    // Meeting the par exactly earns its star, but comfort must be above the line: 10 s left on a
    // par of 10, with a lowest comfort of 0.5 on a line of 0.5, gives 2 stars.
    return 1 + (run.timeLeft >= run.par ? 1 : 0) + (run.lowestComfort > run.comfortLine ? 1 : 0);
}

namespace {
bool validLevel(int level) { return level >= 1 && level <= 20; }
// No level runs longer than the level file allows (900 s).
constexpr int kMaxTenths = 9000;
}  // namespace

int savedStars(const engine::PrefsStore& prefs, int level) {
    if (!validLevel(level)) return 0;
    int v = prefs.getInt(keys::stars(level));
    return v >= 1 && v <= 3 ? v : 0;
}

int savedBestTenths(const engine::PrefsStore& prefs, int level) {
    if (!validLevel(level)) return 0;
    int v = prefs.getInt(keys::best(level));
    return v >= 1 && v <= kMaxTenths ? v : 0;
}

RunRecord recordRun(engine::PrefsStore& prefs, int level, int stars, float secondsTaken) {
    RunRecord r;
    r.stars = std::clamp(stars, 0, 3);
    float t = std::isfinite(secondsTaken) ? secondsTaken : 0.0f;
    // At least one tenth, because a stored 0 reads as no best. 43.26 s is kept as 433.
    r.tenths = std::clamp(static_cast<int>(std::lround(t * 10.0f)), 1, kMaxTenths);
    if (!validLevel(level)) return r;
    r.previousBest = savedBestTenths(prefs, level);
    r.bestStars = std::max(savedStars(prefs, level), r.stars);
    // Compares with the raw stored value, so one out of range, which savedStars() reads as 0, is
    // overwritten.
    if (r.bestStars != prefs.getInt(keys::stars(level))) prefs.setInt(keys::stars(level), r.bestStars);
    r.newBest = r.previousBest == 0 || r.tenths < r.previousBest;
    if (r.newBest) prefs.setInt(keys::best(level), r.tenths);
    return r;
}

void LevelRating::awake() { publish(instance, this); }
void LevelRating::onDestroy() { withdraw(instance, this); }

void LevelRating::start() {
    meter = ComfortMeter{};
    meter.limits = limits;
    rated = false;
    haveVelocity_ = false;
    for (GameObject* g : starsShown) hide(g);
}

void LevelRating::fixedUpdate() {
    auto* gs = GameStart::instance;
    GameObject* bus = gs ? at(gs->buses, gs->busIndex) : nullptr;
    auto* rb = bus && bus->isLive() ? bus->getComponent<engine::Rigidbody>() : nullptr;
    auto dt = static_cast<float>(time().fixedDeltaTime);
    // A held bus (a stop's end, a crash, a respawn) jumps: no passenger feels a teleport.
    if (!rb || rb->isKinematic() || GameStart::outcome != Outcome::None) {
        haveVelocity_ = false;
        meter.recover(dt);
        return;
    }
    glm::vec3 v = rb->velocity();
    // The first step after a hold has no earlier velocity to compare with, so it counts as zero
    // acceleration instead of a jolt.
    glm::vec3 accel = haveVelocity_ ? (v - lastVelocity_) / dt : glm::vec3(0.0f);
    lastVelocity_ = v;
    haveVelocity_ = true;
    // A 0.02 s step with 0.12 s of smoothing closes a sixth of the gap to the new value; smoothing
    // shorter than the step gives 1, which follows it at once.
    float k = std::clamp(dt / std::max(limits.smoothing, dt), 0.0f, 1.0f);
    felt_ += (accel - felt_) * k;
    if (passengersAboard && !passengersAboard()) meter.recover(dt);
    else meter.feel(glm::length(felt_), dt);
}

void LevelRating::update() {
    if (gaugeFill) {
        float c = meter.level();
        gaugeFill->setFillAmount(c);
        gaugeFill->color = c > limits.line ? kCalm : c > limits.line * 0.5f ? kUneasy : kUpset;
    }
    if (!rated && GameStart::outcome == Outcome::Won && GameStart::instance) rate();
}

void LevelRating::rate() {
    rated = true;
    const GameStart& gs = *GameStart::instance;
    float left = std::max(gs.timer, 0.0f);
    int stars = starsFor(
        {.won = true, .timeLeft = left, .par = par, .lowestComfort = meter.lowest(), .comfortLine = limits.line});
    // The time taken is the level's allowance less what is left on the clock.
    record = recordRun(prefs(), levelNumber, stars, gs.levelTime - left);
    for (int i = 0; i < 3; ++i)
        if (i < stars) show(starsShown[static_cast<std::size_t>(i)]);
    int leftTenths = static_cast<int>(std::lround(left * 10.0f));
    setText(figuresTxt, engine::trf(kTimeFormat, {tenthsText(leftTenths), std::to_string(stops)}));
    setText(moreFiguresTxt,
            engine::trf(kComfortFormat, {std::to_string(static_cast<int>(std::lround(meter.lowest() * 100))),
                                         std::to_string(gs.levelScore)}));
    setText(bestTxt, engine::trf(record.newBest ? kNewBestFormat : kBestFormat,
                                 {tenthsText(record.newBest ? record.tenths : record.previousBest)}));
}

}  // namespace game

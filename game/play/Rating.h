// How well a level was driven: the passengers' comfort, the stars a run earns and the bests kept.
#pragma once
#include <array>
#include <functional>

#include "game/shared/Common.h"

namespace engine {
class PrefsStore;
}

namespace game {

// What a standing passenger feels. Below `comfortable` they keep their balance and the meter
// recovers; between it and `harsh` it drains in proportion; past `harsh` they lose it.
struct ComfortLimits {
    float comfortable = 1.5f;        // m/s²
    float harsh = 3.0f;              // m/s²
    float drainPerSecond = 0.1f;     // of a full meter, at `harsh`
    float recoverPerSecond = 0.05f;  // of a full meter, while smooth
    float line = 0.5f;               // the comfort star needs the meter above this all run
    float smoothing = 0.12f;         // s: a body sways with the bus, it does not feel one physics step
};

class ComfortMeter {
public:
    ComfortLimits limits;

    // One step of `dt` seconds with this much acceleration of the bus body (m/s²).
    void feel(float accel, float dt);
    void recover(float dt);
    float level() const { return level_; }    // 0 … 1
    float lowest() const { return lowest_; }  // the least it has been since the start

private:
    float level_ = 1.0f;
    float lowest_ = 1.0f;
};

struct RunFigures {
    bool won = false;
    float timeLeft = 0.0f;  // s on the clock at the win
    float par = 0.0f;       // s that must be left for the time star
    float lowestComfort = 1.0f;
    float comfortLine = 0.5f;
};

// 0 for a run that was not won; else one for the win, one for the par, one for the comfort.
int starsFor(const RunFigures& run);

// Stars and best time of a level as saved; a stored value out of range reads as none.
int savedStars(const engine::PrefsStore& prefs, int level);       // 0 … 3
int savedBestTenths(const engine::PrefsStore& prefs, int level);  // 0 when none

struct RunRecord {
    int stars = 0;
    int bestStars = 0;
    int tenths = 0;        // this run's time, in tenths of a second
    int previousBest = 0;  // tenths; 0 when none
    bool newBest = false;  // first win, or faster than the best kept
};
// Keeps the better stars and the shorter time of a won run.
RunRecord recordRun(engine::PrefsStore& prefs, int level, int stars, float secondsTaken);

// Lives on a level's set-up: feels the bus, shows the gauge, and rates a won run once.
class LevelRating : public Component {
public:
    inline static LevelRating* instance = nullptr;
    static void resetStatics() { instance = nullptr; }

    // Scene values
    ComfortLimits limits;
    float par = 0.0f;
    int levelNumber = 1;
    int stops = 0;
    std::function<bool()> passengersAboard;  // with none aboard there is nobody to upset
    engine::UIImage* gaugeFill = nullptr;
    std::array<GameObject*, 3> starsShown{};   // the complete panel's filled stars
    engine::UIText* figuresTxt = nullptr;      // time left and stops served
    engine::UIText* moreFiguresTxt = nullptr;  // the lowest comfort and the coins
    engine::UIText* bestTxt = nullptr;

    ComfortMeter meter;
    RunRecord record;
    bool rated = false;

    void awake() override;
    void onDestroy() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

private:
    void rate();
    glm::vec3 lastVelocity_{0.0f};
    glm::vec3 felt_{0.0f};
    bool haveVelocity_ = false;
};

}  // namespace game

// Replays: each attempt's input and frame times are kept in memory as it is played, and the
// attempt is played again from them through the same level with real physics. A replay runs on
// a scratch copy of the saved keys, with no adverts, analytics or ghost file, so it changes
// nothing the player keeps.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/shared/Common.h"

namespace game {

struct ReplayFrame {
    double dt = 0.0;          // the frame's real time, as the engine stepped it
    std::uint32_t input = 0;  // into ReplayRecord::inputs
    bool held = false;        // game time stood still (an advert was up)
};

struct ReplayRecord {
    std::string version;
    std::string scene;
    int level = 1;
    int mode = 0;
    std::map<std::string, std::int32_t> prefs;  // the saved keys as the attempt began
    double startTime = 0.0;
    double startAccumulator = 0.0;
    std::vector<engine::Input> inputs;  // each input state once, in order of first use
    std::vector<ReplayFrame> frames;
    std::vector<bool> videoReady;  // each answer to "is a rewarded video ready?", in order
    // The first outcome: its frame, game seconds since the start, and where the bus stood.
    int outcomeFrame = -1;
    Outcome outcome = Outcome::None;
    double outcomeTime = 0.0;
    glm::vec3 busAt{0.0f};

    // One past the last frame a replay plays: on past the outcome to the panel, but never into
    // the player's next press or an advert (those belong to the player, not the replay).
    std::size_t endFrame() const;
};

// Wraps the live input backend for the whole run: records into the attempt's record, and during
// a replay gives the engine the recorded input while the player's own goes to `live()`.
class ReplayInput : public engine::InputBackend {
public:
    // Installs the wrapper once; later calls return the one installed.
    static ReplayInput& install(engine::Engine& e);
    void poll(engine::Input& in, const engine::Time& t) override;

    void recordInto(ReplayRecord* r) { recording_ = r; }
    void play(const ReplayRecord* r);
    // Back to live input, carrying the player's held keys and fingers over.
    void stop(engine::Input& engineInput);
    void pollLive(const engine::Time& t);
    engine::Input& live() { return live_; }
    std::size_t played() const { return next_; }
    bool playing() const { return playing_ != nullptr; }

private:
    std::unique_ptr<engine::InputBackend> inner_;
    ReplayRecord* recording_ = nullptr;
    const ReplayRecord* playing_ = nullptr;
    std::size_t next_ = 0;
    engine::Input live_;
    engine::Time liveTime_;
};

enum class ReplaySpeed { x1 = 1, x2 = 2, x4 = 4 };
enum class ReplayView { Chase, Orbit };

// Keeps the level's attempt on record and runs a replay of it; one per level scene, made before
// anything else in it so it sees the saved keys and clock exactly as the level starts.
class LevelReplay : public Component {
public:
    inline static LevelReplay* instance = nullptr;
    inline static std::shared_ptr<ReplayRecord> last;  // the latest attempt
    static void resetStatics();

    enum class State { Recording, Playing, Ended, Unreproducible };

    // Scene values
    std::string version;
    GameObject* overlay = nullptr;
    engine::UIText* message = nullptr;
    GameObject* backBtn = nullptr;
    GameObject* viewBtn = nullptr;
    engine::UIText* viewCaption = nullptr;
    std::vector<GameObject*> speedBtns;  // 1x, 2x, 4x
    GameObject* camera = nullptr;        // the replay's own camera, above the level's
    GameObject* notice = nullptr;        // "cannot be shown", on the panels
    engine::UIText* noticeText = nullptr;

    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

    // "Watch replay" on the complete and fail panels.
    void watch();
    // The way back: the panel the replay ends on, or the menu when it could not reproduce.
    void back();
    void setSpeed(ReplaySpeed s);
    void toggleView();

    static bool replaying();
    State state() const;
    ReplaySpeed speed() const;
    ReplayView view() const;
    // Orbit angles (degrees) and distance (m), for the free camera.
    float orbitYaw = 0.0f, orbitPitch = 20.0f, orbitDistance = 18.0f;
    void placeCamera();

private:
    void beginRecording();
    void beginReplay();
    void check(std::size_t frame);
    void showControls();
};

// The live controls of a running replay, read once a displayed frame.
void replayControls(LevelReplay& r, const engine::Input& live, engine::UISystem& ui, double realDt);

}  // namespace game

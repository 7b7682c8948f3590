// The ghost of a level's best run: the bus's path at 10 Hz, kept in a file beside saved progress
// and driven on the next attempt by a bus that touches nothing.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/Common.h"

namespace game {

struct GhostPose {
    glm::vec3 position{0.0f};
    float heading = 0.0f;  // yaw, radians
};

struct GhostPath {
    static constexpr float kStep = 0.1f;  // s between poses
    int level = 1;
    std::vector<GhostPose> poses;  // poses[i] at i * kStep s after the countdown started

    // Between the two poses around `t`; held at the ends.
    GhostPose at(float t) const;
};

std::string encodeGhost(const GhostPath& path, std::string_view version);
struct GhostRead {
    std::optional<GhostPath> path;
    std::string error;  // why there is none; empty when there simply was no file
};
GhostRead decodeGhost(std::string_view bytes, std::string_view version, int level);

// The ghost file of a level in the data folder.
std::filesystem::path ghostFile(const std::filesystem::path& dataDir, int level);
// Written whole or not at all: a temporary file, synced, renamed over the old, the folder synced.
// Empty on success, else what went wrong (the old file is then untouched).
std::string writeGhost(const std::filesystem::path& file, const std::string& bytes);
// A file that cannot be used is set aside (renamed "<name>.bad") and the reason returned.
GhostRead loadGhost(const std::filesystem::path& file, std::string_view version, int level);

// "Ghost": 2 = off; anything else (never set, 1, out of range) = on.
bool ghostWanted(const engine::PrefsStore& prefs);

// Records the driven bus and plays the stored best run on `ghost`, a bus body without colliders.
class LevelGhost : public Component {
public:
    inline static LevelGhost* instance = nullptr;
    static void resetStatics() { instance = nullptr; }

    // Scene values
    GameObject* ghost = nullptr;
    std::string version;
    int levelNumber = 1;

    GhostPath recorded;
    std::optional<GhostPath> best;  // the run the ghost drives
    bool written = false;

    void awake() override;
    void onDestroy() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    // Seconds since the countdown started: the clock both the recording and the ghost keep.
    static float elapsed();
    // Appends a pose when one is due at `t`; what a frame costs while recording.
    void sample(float t, const GameObject& bus);

private:
    void keepBest();
};

}  // namespace game

// The level file: one level's roads, route, traffic and hazards, read from human-edited TOML.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/levels/Polyline.h"
#include "engine/render/Environment.h"

namespace content {

// Ground positions are (x, z) metres on y = 0; headings are degrees (see Polyline.h).
// Things on the route are placed by `at`, metres along the route road, and resolved here.
struct Pose {
    glm::vec2 position{0.0f};
    float heading = 0.0f;
};

// A box volume standing on the ground: size is (across, height, along the heading).
struct Volume {
    Pose pose;
    glm::vec3 size{1.0f};
};

enum class Town { Suburb, Harbour };
enum class Side { Left, Right };
enum class Passengers { None, Boarding, Alighting, Combined };
enum class StageKind { Checkpoint, Station };
enum class VehicleKind { Car, Van, Truck, Pedestrian };

struct Road {
    std::string name;
    float width = 8.0f;  // kerb to kerb; two lanes
    Polyline line;
};

struct Stage {
    StageKind kind = StageKind::Checkpoint;
    std::string name;
    float at = 0.0f;
    int line = 0;  // source line, for later diagnostics
    // Checkpoint: the trigger across the road.
    Volume trigger;
    // Station: `stop` is where the bus centre halts, in the kerb-side lane, facing along the route;
    // `kerb` is the kerb point beside it, on the `side` of the road.
    Side side = Side::Right;
    Passengers passengers = Passengers::None;
    bool final = false;
    Pose stop;
    glm::vec2 kerb{0.0f};
};

struct Patrol {
    VehicleKind kind = VehicleKind::Car;
    float speed = 8.0f;  // m/s
    std::vector<glm::vec2> waypoints;
};

struct Train {
    glm::vec2 start{0.0f}, end{0.0f};
    int cars = 3;
    Volume trigger;
};

struct Water {
    Pose pose;
    glm::vec2 size{1.0f};  // across, along the heading
};

struct Respawn {
    float at = 0.0f;
    Volume trigger;
    Pose point;
};

struct Barrier {
    float at = 0.0f;
    float triggerAt = 0.0f;
    Pose pose;           // across the road at `at`
    float width = 8.0f;  // the road's width
    Volume trigger;      // clears the barrier when the bus enters
};

struct LevelFile {
    std::string path;
    std::string name;
    int level = 1;
    Town town = Town::Suburb;
    // Optional `time = "morning" | "noon" | "evening"`; noon when absent.
    engine::TimeOfDay timeOfDay = engine::TimeOfDay::Noon;
    float levelTime = 60.0f;
    int levelScore = 50;
    // Seconds that must be left on the clock at the win for the time star.
    float parSeconds = 0.0f;
    unsigned seed = 1;
    std::string route;
    float startAt = 0.0f;
    Pose start;
    std::vector<Road> roads;
    std::vector<Stage> stages;
    std::vector<Patrol> traffic;
    std::vector<Train> trains;
    std::vector<Water> water;
    std::vector<Volume> warnings;
    std::vector<Respawn> respawns;
    std::vector<Barrier> barriers;

    const Road& routeRoad() const;
    int stationCount() const;
    // Metres driven from the start marker to the final station.
    float routeDistance() const;
    // The least countdown a careful driver needs: 11 m/s (40 km/h) and 5 s per stop.
    float minimumTime() const;
    // The par when the file names none: a share of the time a careful driver has to spare.
    float defaultPar() const;
};

// Either a level or the first thing wrong with the file, as "file:line: field: what is wrong".
struct LevelLoad {
    std::optional<LevelFile> level;
    std::string error;
    explicit operator bool() const { return level.has_value(); }
};

LevelLoad loadLevelFile(const std::string& path);
// `source` names the text in messages.
LevelLoad loadLevelText(std::string_view text, const std::string& source);

// content/levels/NN.toml of the source tree.
std::string levelFilePath(int level);

const char* toString(Passengers p);
const char* toString(VehicleKind k);

}  // namespace content

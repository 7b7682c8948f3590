// Turns a level file into the level's scene geometry: ground, roads, water, scenery, route markers.
#pragma once
#include <vector>

#include "content/levels/LevelFile.h"
#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace content::world {

using engine::GameObject;

// Heights above the ground plane. The drivable surface (the ground collider's top) is the road's.
inline constexpr float kWaterY = 0.02f;
inline constexpr float kPavementY = 0.04f;
inline constexpr float kRoadY = 0.06f;
inline constexpr float kPatchY = 0.07f;  // junctions and bends, over both roads
inline constexpr float kMarkY = 0.08f;   // bay lines, ring, arrows
inline constexpr float kDriveY = kRoadY;
inline constexpr float kPavementWidth = 3.0f;
// Corner pavements a long bus swings over stay free of posts this far past the corner patch.
inline constexpr float kCornerClearance = 8.0f;

// The front and back contact sensors of a stop bay: a bus halts once its front contact has
// entered the front sensor and its back contact the back sensor, whatever its length.
inline constexpr float kBayHalfLength = 8.0f;
inline constexpr float kSensorLength = 4.0f;

struct CheckpointObjects {
    int stage = 0;
    GameObject* trigger = nullptr;    // the stage object itself: a trigger box across the road
    GameObject* marker = nullptr;     // gate and arrow shown while the stage is current (child)
    GameObject* passArrow = nullptr;  // guidance arrow flashed when the bus passes; hidden, outside the stage
};

struct StationObjects {
    int stage = 0;
    GameObject* stageObject = nullptr;
    // Children of the stage object, so only the current station's markers are live:
    GameObject* ring = nullptr;         // tag "Ring", on the road around the stop
    GameObject* direction = nullptr;    // arrow on the road before the bay
    GameObject* frontSensor = nullptr;  // trigger box at the front of the bay
    GameObject* backSensor = nullptr;   // trigger box at the back of the bay
    GameObject* stopPoint = nullptr;    // where the bus centre halts, facing along the route
    GameObject* waitPoint = nullptr;    // where a boarding passenger waits, on the pavement
    GameObject* dropPoint = nullptr;    // an alighting passenger's destination, 16 m on along the pavement
    GameObject* passengers = nullptr;   // empty group for the walkers of this stop
    // Permanent scenery beside the kerb (static, not under the stage).
    GameObject* shelter = nullptr;
};

struct PatrolObjects {
    GameObject* body = nullptr;  // tagged "MovingCar" or "MovingPerson"; kinematic body, solid collider
    std::vector<GameObject*> waypoints;
    float speed = 0.0f;
};

struct TrainObjects {
    GameObject* train = nullptr;    // tagged "MovingCar", hidden until its run; cars are children
    GameObject* end = nullptr;      // where the run ends
    GameObject* trigger = nullptr;  // starts the run when the bus enters
    // The red lamps at its road crossings, two sets lit in turn; all off when built.
    std::vector<engine::MeshRenderer*> lampsA, lampsB;
};

struct BarrierObjects {
    GameObject* barrier = nullptr;  // solid boom across the road
    GameObject* trigger = nullptr;  // clears it when the bus enters
};

struct RespawnObjects {
    GameObject* trigger = nullptr;
    GameObject* point = nullptr;  // where the bus is put back, in the lane, facing along the route
};

struct BuiltWorld {
    GameObject* root = nullptr;
    GameObject* startMarker = nullptr;
    GameObject* route = nullptr;      // parent of the stage objects
    std::vector<GameObject*> stages;  // one per route stage, in route order
    std::vector<CheckpointObjects> checkpoints;
    std::vector<StationObjects> stations;
    std::vector<PatrolObjects> traffic;
    std::vector<TrainObjects> trains;
    std::vector<GameObject*> water;     // tagged "Water", trigger box
    std::vector<GameObject*> warnings;  // trigger box; first child is the marker, its renderer off
    std::vector<RespawnObjects> respawns;
    std::vector<BarrierObjects> barriers;
    std::vector<GameObject*> buildings;  // for tests and the autopilot's map
    std::vector<GameObject*> solids;     // every solid piece of scenery, the play area's hedges too
    std::vector<GameObject*> parked;     // cars at the kerbs: static and solid, clear of every road
    std::vector<GameObject*> strollers;  // scenery people on the pavements, no bodies
    // The glowing part of every street lamp, one material for all of them: its emission is the
    // lamps' light, low by day.
    std::shared_ptr<engine::Material> lampGlow;
};

// Builds everything under a new object named after the level, itself under `parent`.
// Scenery is placed from the level's seed: the same file always gives the same world.
BuiltWorld buildWorld(engine::Scene& scene, const LevelFile& level, GameObject* parent = nullptr);

// Sky, fog and light colours of a town; scene-wide, so a level scene sets them once.
void applyTownLook(engine::Scene& scene, Town town);

inline glm::vec3 ground(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

}  // namespace content::world

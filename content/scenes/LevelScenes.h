// The two level scenes: "Level1" holds the set-ups of levels 1 to 10, "Level3" those of 11 to 20.
#pragma once
#include "engine/core/Engine.h"

namespace content {

struct LevelSceneOptions {
    bool printEvents = false;  // the headless runner's event lines
    bool autopilot = false;    // drive the bus with the autopilot
};

void registerLevelScenes(engine::Engine& engine, LevelSceneOptions options);

// The scene that holds a level: "Level1" for 1 to 10, "Level3" for 11 to 20, "" otherwise.
const char* levelSceneFor(int level);

}  // namespace content

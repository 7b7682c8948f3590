// The two level scenes: "Level1" holds the set-ups of levels 1 to 10, "Level3" those of 11 to 20.
#pragma once
#include <memory>

#include "content/levels/LevelFile.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace content {

// The chosen level's file, owned by its set-up so it goes with the scene: the autopilot reads
// its route every frame, and nothing keeps a level once the player has left it.
class LevelFileHolder : public engine::Component {
public:
    std::shared_ptr<const LevelFile> file;
};

struct LevelSceneOptions {
    bool printEvents = false;  // the headless runner's event lines
    bool autopilot = false;    // drive the bus with the autopilot
};

void registerLevelScenes(engine::Engine& engine, LevelSceneOptions options);

// The scene that holds a level: "Level1" for 1 to 10, "Level3" for 11 to 20, "" otherwise.
const char* levelSceneFor(int level);

}  // namespace content

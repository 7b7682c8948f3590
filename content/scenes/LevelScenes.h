// The two level scenes of game::levels::kScenes, with the set-ups of ten levels each.
#pragma once
#include <memory>

#include "content/levels/LevelFile.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/shared/LevelScenes.h"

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

}  // namespace content

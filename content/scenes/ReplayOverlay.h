// The level's replay: its keeper (made first in the scene), the replay's controls over the HUD and
// its own camera.
#pragma once
#include "engine/core/Scene.h"
#include "game/play/Replay.h"

namespace content {

game::LevelReplay& addLevelReplay(engine::Scene& s);

}  // namespace content

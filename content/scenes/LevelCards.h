// The level selection's grid: a card per level in level order, its name and town from its file,
// a tick once completed, the best stars, and a lock that explains itself until the level opens.
#pragma once
#include "engine/core/Scene.h"

namespace game {
class LevelSelection;
}

namespace content {

void buildLevelCards(engine::Scene& s, game::LevelSelection& ls, engine::GameObject& root);

}  // namespace content

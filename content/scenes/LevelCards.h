// The level selection's grid: a card per level in level order, its name and town from its file,
// a tick once completed, the best stars, and a lock that explains itself until the level opens.
#pragma once
#include <string>

#include "engine/core/Scene.h"

namespace game {
class LevelSelection;
}

namespace content {

// A level's name and town for its card; a level whose file cannot be read says so instead and
// cannot be chosen (the details go to the log, once).
struct CardTitle {
    std::string name, town;
    bool unavailable = false;
};
// Read once per content folder (the menu is built again after every level), from the level
// index where it matches the files. Out of range reads as level 0's empty title.
const CardTitle& cardTitle(int level);

void buildLevelCards(engine::Scene& s, game::LevelSelection& ls, engine::GameObject& root);

}  // namespace content

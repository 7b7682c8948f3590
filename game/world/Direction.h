// The targets a route leads through and their count, carried as data on the object; it does
// nothing per frame.
#pragma once
#include "game/shared/Common.h"

namespace game {

class Direction : public Component {
public:
    std::vector<GameObject*> target;
    int waypoints = 0;
};

}  // namespace game

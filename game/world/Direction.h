// A list of target objects and a count, kept for the scene; no behaviour reads them.
#pragma once
#include "game/shared/Common.h"

namespace game {

class Direction : public Component {
public:
    std::vector<GameObject*> target;
    int waypoints = 0;
};

}  // namespace game

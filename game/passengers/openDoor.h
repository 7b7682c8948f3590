// The level's bus door: plays the door clip, starts the walk, releases the bus 5 s later.
#pragma once
#include "game/shared/Common.h"

namespace game {

class openDoor : public Component {
public:
    inline static openDoor* instance = nullptr;
    inline static bool pick = false;
    inline static bool drop = false;
};

}  // namespace game

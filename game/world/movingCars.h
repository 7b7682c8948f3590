// A patroller along a waypoint path; owns the traffic freeze flag.
#pragma once
#include "game/shared/Common.h"

namespace game {

class movingCars : public Component {
public:
    inline static movingCars* instance = nullptr;
    inline static bool moveCarBool = false;
    void moveCar();
};

}  // namespace game

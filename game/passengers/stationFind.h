// A station: performs the stop once both contact markers have been touched.
#pragma once
#include "game/shared/Common.h"

namespace game {

class stationFind : public Component {
public:
    inline static bool isFront = false;
    inline static bool isBack = false;
};

}  // namespace game

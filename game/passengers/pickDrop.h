// A passenger of a combined stop.
#pragma once
#include "game/shared/Common.h"

namespace game {

class pickDrop : public Component {
public:
    inline static bool isPickDrop = false;
};

}  // namespace game

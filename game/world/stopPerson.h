// Freezes a figure's animation while traffic is frozen.
#pragma once
#include "game/shared/Common.h"

namespace game {

class stopPerson : public Component {
public:
    inline static bool isStop = false;
};

}  // namespace game

// A boarding passenger.
#pragma once
#include "game/shared/Common.h"

namespace game {

class movePerson : public Component {
public:
    inline static bool isMove = false;
};

}  // namespace game

// An alighting passenger.
#pragma once
#include "game/shared/Common.h"

namespace game {

class dropMove : public Component {
public:
    inline static dropMove* instance = nullptr;
    inline static bool isBack = false;
};

}  // namespace game

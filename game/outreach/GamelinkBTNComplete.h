// The cross-promotion button of the level complete panel.
#pragma once
#include "game/shared/Common.h"

namespace game {

class GamelinkBTNComplete : public Component {
public:
    void promoOne();
};

}  // namespace game

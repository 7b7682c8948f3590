// The cross-promotion button of the pause panel.
#pragma once
#include "game/shared/Common.h"

namespace game {

class GamelinkBTNPause : public Component {
public:
    void promoThree();
};

}  // namespace game

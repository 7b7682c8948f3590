// The cross-promotion button of the level fail panel.
#pragma once
#include "game/shared/Common.h"

namespace game {

class GamelinkBTNFail : public Component {
public:
    void promoTwo();
};

}  // namespace game

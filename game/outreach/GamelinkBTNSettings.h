// The cross-promotion button of the settings panel.
#pragma once
#include "game/shared/Common.h"

namespace game {

class GamelinkBTNSettings : public Component {
public:
    void promoFive();
};

}  // namespace game

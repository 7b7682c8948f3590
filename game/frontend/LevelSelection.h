// The level-selection screen of the menu.
#pragma once
#include "game/shared/Common.h"

namespace game {

class LevelSelection : public Component {
public:
    inline static int level = 0;
    inline static int modeIndex = 0;
    inline static int mode = 0;
};

}  // namespace game

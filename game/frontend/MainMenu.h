// The main-menu panel group: loading phase, coins, settings, quit and rate-us dialogs.
#pragma once
#include "game/shared/Common.h"

namespace game {

class MainMenu : public Component {
public:
    inline static bool loadingMain = false;
    inline static bool backMain = false;
};

}  // namespace game

// The level scene's loader: outfits the bus and shows the chosen level's set-up.
#pragma once
#include "game/shared/Common.h"

namespace game {

class LoadLevel : public Component {
public:
    inline static bool isGuiwheelShow = false;
};

}  // namespace game

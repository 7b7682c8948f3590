// The garage: browsing, buying and outfitting buses.
#pragma once
#include "game/shared/Common.h"

namespace game {

class carSelection : public Component {
public:
    inline static carSelection* instance = nullptr;
    inline static int busIndex = 0;
    inline static bool active = false;
};

}  // namespace game

// The route's stage counter; shows the current stage only.
#pragma once
#include "game/shared/Common.h"

namespace game {

class activeArrow : public Component {
public:
    inline static int cubeIndex = 0;
    inline static bool cubeChanged = false;
};

}  // namespace game

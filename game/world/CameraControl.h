// The camera button's three views of the bus.
#pragma once
#include "game/shared/Common.h"

namespace game {

class CameraControl : public Component {
public:
    inline static bool cameraChanged = false;
};

}  // namespace game

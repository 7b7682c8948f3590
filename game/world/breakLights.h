// The brake-light halos, switched by the vehicle controller.
#pragma once
#include "game/shared/Common.h"

namespace game {

class breakLights : public Component {
public:
    inline static breakLights* instance = nullptr;
    std::vector<GameObject*> halolights;
};

}  // namespace game

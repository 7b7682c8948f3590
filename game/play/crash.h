// The bus's crash detector.
#pragma once
#include "game/shared/Common.h"

namespace game {

class crash : public Component {
public:
    inline static crash* instance = nullptr;
    inline static bool carCrash = false;
    inline static bool personCrash = false;

    GameObject* carSpawningPoint = nullptr;
    std::vector<GameObject*> cars;
    GameObject* RespawnPannel = nullptr;
    engine::UIImage* fillImage = nullptr;
    engine::BoxCollider* DISABLE = nullptr;
};

}  // namespace game

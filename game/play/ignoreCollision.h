// Lets its object pass through the exit points once it has touched one.
#pragma once
#include "game/shared/Common.h"

namespace game {

class ignoreCollision : public Component {
public:
    GameObject* exitpoints = nullptr;  // carries a collider

    void onCollisionEnter(engine::Collision& collision) override;
};

}  // namespace game

// Switches a box collider back on when the scene asks (button or animation event).
#pragma once
#include "game/shared/Common.h"

namespace game {

class dropPersonTrigger : public Component {
public:
    GameObject* bus = nullptr;  // the object whose box collider is switched on

    void enableCollider();
};

}  // namespace game

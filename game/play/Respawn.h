// A respawn trigger: the bus passing it takes this trigger's point as where it is put back.
#pragma once
#include "game/shared/Common.h"

namespace game {

class crash;

class Respawn : public Component {
public:
    GameObject* currentSpawnPoint = nullptr;
    GameObject* triggeredSpawnPoint = nullptr;  // the point this trigger stands for
    crash* bus = nullptr;                       // the detector of the bus that last passed

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

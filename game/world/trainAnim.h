// A crossing barrier that plays its clip when traffic reaches its trigger volume.
#pragma once
#include "game/shared/Common.h"

namespace game {

class trainAnim : public Component {
public:
    GameObject* barrier = nullptr;  // has an animator
    std::string animation;          // the clip to play on the barrier

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

// A trigger ahead of road barriers: clears them when the bus arrives.
#pragma once
#include "game/shared/Common.h"

namespace game {

class removeBarrier : public Component {
public:
    std::vector<GameObject*> barrier;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

// The station's front sensor: latches the front contact.
#pragma once
#include <functional>

#include "game/shared/Common.h"

namespace game {

class frontFind : public Component {
public:
    // Called on each latch: the HUD's marker lights from this latch, not from one of its own.
    std::function<void()> onLatch;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

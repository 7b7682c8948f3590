// The station's front sensor: latches the front contact.
#pragma once
#include "game/shared/Common.h"

namespace game {

class frontFind : public Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

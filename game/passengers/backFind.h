// The station's back sensor: latches the back contact.
#pragma once
#include "game/shared/Common.h"

namespace game {

class backFind : public Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

// Holding the bus: its body becomes kinematic and stops dead; releasing makes it dynamic again.
#pragma once
#include "game/shared/Common.h"

namespace game {

inline void holdBus(GameObject* bus, bool held) {
    if (!bus) return;
    if (auto* rb = bus->getComponent<engine::Rigidbody>()) rb->setKinematic(held);
}

}  // namespace game

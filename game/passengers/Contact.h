// What a trigger reaction knows of the other body: the tag of the collider's own object.
#pragma once
#include <string_view>

#include "game/shared/Common.h"

namespace game {

// The collider's own object, not its rigid body's: a marker on the bus (tagged "FrontCube")
// must not count as the bus body ("Player").
inline bool tagged(const engine::Collider& other, std::string_view tag) { return other.gameObject().tag == tag; }

}  // namespace game

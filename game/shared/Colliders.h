// What a trigger or contact knows of the other side: which object a collider stands for, and
// whose tag counts. Three answers, for three different questions.
#pragma once
#include <string>
#include <string_view>

#include "game/shared/Common.h"

namespace game {

// The object a touching collider stands for: the one carrying its rigid body (a bus or car
// root), else the collider's own object (water, a pedestrian's volume).
inline GameObject& bodyObject(engine::Collider& c) {
    if (engine::Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}

// The tag on the collider's own object or on its body's root: a bus or car may carry its
// colliders on child objects.
inline bool bodyHasTag(const engine::Collider& other, const std::string& tag) {
    if (other.gameObject().tag == tag) return true;
    const engine::Rigidbody* rb = other.attachedRigidbody();
    return rb && rb->gameObject().tag == tag;
}

// The collider's own object only, not its body's: a marker on the bus (tagged "FrontCube") must
// not count as the bus body ("Player").
inline bool tagged(const engine::Collider& other, std::string_view tag) { return other.gameObject().tag == tag; }

}  // namespace game

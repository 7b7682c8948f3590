// The tag a trigger reaction tests: that of the other collider's body, not of a child shape.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace game {

// A bus or car may carry its colliders on child objects; the body's root holds the tag.
inline bool bodyHasTag(const engine::Collider& other, const std::string& tag) {
    if (other.gameObject().tag == tag) return true;
    const engine::Rigidbody* rb = other.attachedRigidbody();
    return rb && rb->gameObject().tag == tag;
}

}  // namespace game

/*
 * Body setters store the value and raise a flag for the world's next step to act on; the collider
 * lookup climbs the parents.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"

namespace engine {

void Rigidbody::setKinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    kinematicChanged_ = true;
    if (k) {
        velocity_ = glm::vec3(0.0f);
        angularVelocity_ = glm::vec3(0.0f);
    }
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    velocityChanged_ = true;
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    angularVelocity_ = v;
    velocityChanged_ = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so a body there wins.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

}  // namespace engine

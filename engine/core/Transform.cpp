#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::worldMatrix() const {
    const GameObject* p = owner_.parent();
    return p ? p->transform.worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const GameObject* p = owner_.parent();
    if (!p) return localPosition;
    return glm::vec3(p->transform.worldMatrix() * glm::vec4(localPosition, 1.0f));
}

void Transform::setPosition(const glm::vec3& world) {
    const GameObject* p = owner_.parent();
    if (!p) {
        localPosition = world;
        return;
    }
    localPosition = glm::vec3(glm::inverse(p->transform.worldMatrix()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::rotation() const {
    const GameObject* p = owner_.parent();
    return p ? p->transform.rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const GameObject* p = owner_.parent();
    localRotation = p ? glm::inverse(p->transform.rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(-1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::lookAt(const glm::vec3& worldPoint) {
    glm::vec3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    if (std::abs(glm::dot(dir, glm::vec3(0, 1, 0))) > 0.9999f) return;
    // quatLookAt looks down -Z; we want +Z forward.
    setRotation(glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxDelta) {
    glm::vec3 d = to - from;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist < 1e-9f) return to;
    return from + d / dist * maxDelta;
}

}  // namespace engine

#include "game/presentation/RollingWheels.h"

#include <algorithm>
#include <cmath>

namespace game {

void RollingWheels::lateUpdate() {
    const engine::Transform& t = gameObject().transform;
    glm::vec3 p = t.position();
    if (rest_.size() != wheels.size()) {
        rest_.clear();
        for (GameObject* w : wheels) rest_.push_back(w ? w->transform.localRotation : glm::quat(1, 0, 0, 0));
    }
    // A jump back to the start of a run is a move of the body, not a roll of its wheels.
    glm::vec3 step = seen_ ? p - last_ : glm::vec3(0.0f);
    if (glm::length(step) < 5.0f)
        spin_ = std::fmod(spin_ + glm::dot(step, t.forward()) / std::max(radius, 0.05f), 6.2831853f);
    last_ = p;
    seen_ = true;
    glm::quat roll = glm::angleAxis(spin_, glm::vec3(1, 0, 0));
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]) wheels[i]->transform.localRotation = roll * rest_[i];
}

}  // namespace game

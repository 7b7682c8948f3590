#include "game/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/vehicle/Angles.h"

namespace game {

void SteeringWheel::update() {
    if (auto* picture = gameObject().getComponent<engine::UIImage>())
        picture->enabled = flags::LoadLevel::isGuiwheelShow;

    auto* button = gameObject().getComponent<engine::UIButton>();
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    engine::UISystem& ui = engine().ui();
    const glm::vec2* finger = button && rect ? ui.heldPointer(button) : nullptr;
    bool held = finger != nullptr;
    if (held) {
        engine::UIRectF r = rect->rect();
        glm::vec2 d = ui.toCanvas(*finger) - r.center();
        float radius = 0.5f * std::min(r.w, r.h);
        // Near the hub the angle swings wildly with tiny moves: hold still there.
        if (glm::length(d) >= deadZone * radius) {
            // Canvas y points down, so a growing angle is a clockwise turn: to the right.
            float a = glm::degrees(std::atan2(d.y, d.x));
            if (dragging_) angle_ = std::clamp(angle_ + wrap180(a - lastPointerAngle_), -maxAngle, maxAngle);
            lastPointerAngle_ = a;
            dragging_ = true;
        }
    } else {
        dragging_ = false;
        float step = returnRate * static_cast<float>(time().unscaledDeltaTime);
        angle_ = std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
    }
    gameObject().transform.localRotation = glm::angleAxis(glm::radians(angle_), glm::vec3(0, 0, 1));
}

}  // namespace game

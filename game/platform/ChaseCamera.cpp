/*
 * Trails the target by easing heading and position toward a spot behind it each frame, while
 * snap() clears placed_ so that the same step runs with full weight and lands there at once.
 */
#include "game/platform/ChaseCamera.h"

#include <cmath>

namespace game {

namespace {
float yawOf(const GameObject& g) {
    glm::vec3 f = g.transform.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
float wrap180(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}
}  // namespace

void ChaseCamera::snap() {
    if (!target) return;
    heading_ = yawOf(*target) + headingOffset;
    placed_ = false;
    lateUpdate();
}

void ChaseCamera::lateUpdate() {
    if (!target) return;
    float dt = time().dt();
    float want = yawOf(*target) + headingOffset;
    // Exponential smoothing is frame-rate independent: no jitter when the frame time varies.
    float k = placed_ ? 1.0f - std::exp(-headingRate * dt) : 1.0f;
    // The difference is wrapped before scaling so the turn takes the short way: from 170 to -170
    // degrees it is +20, not -340.
    heading_ = wrap180(heading_ + wrap180(want - heading_) * k);
    float rad = glm::radians(heading_);
    glm::vec3 tp = target->transform.position();
    glm::vec3 wantPos = tp - glm::vec3(std::sin(rad), 0, std::cos(rad)) * distance + glm::vec3(0, height, 0);
    auto& t = gameObject().transform;
    float kp = placed_ ? 1.0f - std::exp(-followRate * dt) : 1.0f;
    t.setPosition(t.position() + (wantPos - t.position()) * kp);
    t.lookAt(tp + glm::vec3(0, 1.2f, 0));
    placed_ = true;
}

}  // namespace game

/*
 * Turns the target's yaw into a wanted heading each late update, eases heading, distance and
 * height toward their goals, then places and aims the camera from the target's current position.
 * The first placement, and the one snap() forces, skips the easing. Without a target the camera
 * stays put.
 */
#include "game/vehicle/ChaseCamera.h"

#include <cmath>

#include "game/vehicle/Angles.h"

namespace game {

namespace {

float yawOf(const GameObject& g) {
    glm::vec3 f = g.transform.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Share of the way to close in `dt`: exponential, so the path is the same at any frame rate.
float ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }
}  // namespace

float ChaseCamera::wantedHeading() const {
    if (!target) return heading_;
    float offset = headingOffset;
    offset += headingTrim;
    return wrap180(yawOf(*target) + offset);
}

ChaseCamera::Framing ChaseCamera::framing() const {
    if (framed < 0 || framed >= static_cast<int>(framings.size())) return {};
    return framings[static_cast<std::size_t>(framed)];
}

void ChaseCamera::snap() {
    // With no target the flag stays cleared, so the first lateUpdate that has one still jumps
    // straight to rest.
    placed_ = false;
    lateUpdate();
}

void ChaseCamera::lateUpdate() {
    if (!target) return;
    float dt = time().dt();
    float want = wantedHeading();
    const Framing f = framing();
    const float wantDistance = distance * f.distance * distanceScale, wantHeight = height * f.height;
    if (!placed_) {
        heading_ = want;
        distanceNow_ = wantDistance;
        heightNow_ = wantHeight;
    } else {
        // Wrapping the difference takes the short way round: from 170 to -170 it is 20 degrees,
        // not -340.
        heading_ = wrap180(heading_ + wrap180(want - heading_) * ease(headingRate, dt));
        distanceNow_ += (wantDistance - distanceNow_) * ease(followRate, dt);
        heightNow_ += (wantHeight - heightNow_) * ease(followRate, dt);
    }
    float rad = glm::radians(heading_);
    glm::vec3 tp = target->transform.position();
    glm::vec3 behind = -glm::vec3(std::sin(rad), 0.0f, std::cos(rad)) * distanceNow_;
    auto& t = gameObject().transform;
    t.setPosition(tp + behind + glm::vec3(0.0f, heightNow_, 0.0f));
    t.lookAt(tp + glm::vec3(0.0f, lookHeight, 0.0f));
    placed_ = true;
}

}  // namespace game

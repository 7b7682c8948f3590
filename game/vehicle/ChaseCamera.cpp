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

// The lens as a ball: near-plane corners stay out of walls, not just its centre.
constexpr float kLensRadius = 0.35f;
// Kept between the lens and what it was pulled in front of.
constexpr float kLensMargin = 0.25f;
// Never nearer the look point than this share of the wanted distance.
constexpr float kNearestShare = 0.15f;
// A crash view stands off to the side of the line from the bus to a vehicle that struck it, so
// neither hides the other: at least this far out, farther the farther apart they are. Something
// small (a person) is shown from beyond it instead, in front of the bus, where the bus cannot
// hide it. Either way higher,
constexpr float kStrikeMargin = 4.0f;
constexpr float kStrikeSpread = 1.2f;
constexpr float kStrikeBeyond = 6.0f;
constexpr float kStrikeLift = 1.6f;
// Beside them it looks this far above them, so they stand in the lower half, under the offer's card.
constexpr float kStrikeAim = 8.0f;  // degrees
// A point to look at from `lens` that tilts the view `degrees` up from `look`.
glm::vec3 aimAbove(const glm::vec3& lens, const glm::vec3& look, float degrees) {
    const glm::vec3 d = look - lens;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-3f) return look;
    const float pitch = std::atan2(d.y, flat) + glm::radians(degrees);
    return lens + glm::vec3(d.x / flat * std::cos(pitch), std::sin(pitch), d.z / flat * std::cos(pitch));
}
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

glm::vec3 ChaseCamera::lookPoint() const {
    return target ? target->transform.position() + glm::vec3(0.0f, lookHeight, 0.0f)
                  : gameObject().transform.position();
}

float ChaseCamera::strikeHeading(float side) const {
    glm::vec3 away = target->transform.position() - struckAt_;
    if (!strikeBeside_) return glm::degrees(std::atan2(away.x, away.z));
    // Looking along the bus-to-striker line's normal: the lens stands on the `side` of it.
    return wrap180(glm::degrees(std::atan2(away.z, -away.x)) + (side > 0.0f ? 0.0f : 180.0f));
}

float ChaseCamera::wantedHeadingNow() const {
    if (!striking_ || !target || strikeSide_ == 0.0f) return wantedHeading();
    return strikeHeading(strikeSide_);
}

float ChaseCamera::strikeDistance(float usual) const {
    glm::vec3 apart = target->transform.position() - struckAt_;
    if (!strikeBeside_) return std::max(usual, glm::length(apart) + kStrikeBeyond);
    apart.y = 0.0f;
    return std::max(usual, glm::length(apart) * kStrikeSpread + kStrikeMargin);
}

void ChaseCamera::showStrike(const glm::vec3& struckAt, bool beside) {
    striking_ = true;
    struckAt_ = struckAt;
    strikeBeside_ = beside;
    strikeSide_ = 0.0f;
    if (!target) return;
    glm::vec3 away = target->transform.position() - struckAt_;
    if (away.x * away.x + away.z * away.z < 1e-4f) return;
    if (!beside) {
        strikeSide_ = 1.0f;
        return;
    }
    // The side with the clearer view, and of two clear ones the shorter swing.
    if (!clearance_.gathered()) clearance_.gather(scene());
    const glm::vec3 look = lookPoint();
    const float distance = strikeDistance(this->distance * framing().distance * distanceScale);
    const float lift = height * framing().height * kStrikeLift;
    float best = -1.0f, bestSwing = 0.0f;
    for (float side : {1.0f, -1.0f}) {
        const float rad = glm::radians(strikeHeading(side));
        const glm::vec3 spot = target->transform.position() - glm::vec3(std::sin(rad), 0.0f, std::cos(rad)) * distance +
                               glm::vec3(0.0f, lift, 0.0f);
        const float clear = std::min(1.0f, clearance_.sweep(look, spot, kLensRadius));
        const float swing = std::abs(wrap180(strikeHeading(side) - heading_));
        if (clear > best + 1e-3f || (std::abs(clear - best) <= 1e-3f && swing < bestSwing)) {
            best = clear;
            bestSwing = swing;
            strikeSide_ = side;
        }
    }
}

void ChaseCamera::shake(float metres) {
    shakeSize_ = metres;
    shakeLeft_ = kShakeSeconds;
}

glm::vec3 ChaseCamera::shakeOffset(float dt) {
    if (shakeLeft_ <= 0.0f) return glm::vec3(0.0f);
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    // Game time, not a random source: the same crash shakes the same way in a replay.
    const float t = static_cast<float>(time().time), fade = shakeLeft_ / kShakeSeconds;
    return shakeSize_ * fade * glm::vec3(std::sin(t * 61.0f), std::sin(t * 47.0f + 1.3f), std::sin(t * 53.0f + 2.1f));
}

glm::vec3 ChaseCamera::clearSpot(const glm::vec3& look, const glm::vec3& want, float dt) {
    if (!clearance_.gathered()) clearance_.gather(scene());
    const float length = glm::length(want - look);
    float share = 1.0f;
    if (length > 1e-3f) {
        float clear = clearance_.sweep(look, want, kLensRadius);
        if (clear < 1.0f) share = std::max(kNearestShare, (clear * length - kLensMargin) / length);
    }
    // In at once, so nothing ever stands in front of the bus; back out gently.
    pull_ = placed_ ? std::min(share, pull_ + (1.0f - pull_) * ease(followRate, dt)) : share;
    return look + (want - look) * pull_;
}

void ChaseCamera::snap() {
    placed_ = false;
    striking_ = false;
    shakeLeft_ = 0.0f;
    lateUpdate();
}

void ChaseCamera::lateUpdate() {
    if (!target) return;
    float dt = time().dt();
    float want = wantedHeadingNow();
    const Framing f = framing();
    float wantDistance = distance * f.distance * distanceScale, wantHeight = height * f.height;
    if (striking_) {
        wantDistance = strikeDistance(wantDistance);
        wantHeight *= kStrikeLift;
    }
    if (!placed_) {
        heading_ = want;
        distanceNow_ = wantDistance;
        heightNow_ = wantHeight;
    } else {
        heading_ = wrap180(heading_ + wrap180(want - heading_) * ease(headingRate, dt));
        distanceNow_ += (wantDistance - distanceNow_) * ease(followRate, dt);
        heightNow_ += (wantHeight - heightNow_) * ease(followRate, dt);
    }
    float rad = glm::radians(heading_);
    glm::vec3 tp = target->transform.position();
    glm::vec3 behind = -glm::vec3(std::sin(rad), 0.0f, std::cos(rad)) * distanceNow_;
    const glm::vec3 look = tp + glm::vec3(0.0f, lookHeight, 0.0f);
    auto& t = gameObject().transform;
    t.setPosition(clearSpot(look, tp + behind + glm::vec3(0.0f, heightNow_, 0.0f), dt) + shakeOffset(dt));
    t.lookAt(striking_ && strikeBeside_ ? aimAbove(t.position(), look, kStrikeAim) : look);
    placed_ = true;
}

}  // namespace game

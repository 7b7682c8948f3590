#include "game/presentation/BusMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/RaycastVehicle.h"
#include "game/shared/Tags.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// Drawn wheels follow the suspension of the physics wheel nearest them, never further than this.
constexpr float kTravel = 0.25f;
}  // namespace

glm::quat BusMotion::wheelTurn(glm::quat base, float spin, float steer) {
    return glm::angleAxis(steer, glm::vec3(0, 1, 0)) * glm::angleAxis(spin, glm::vec3(1, 0, 0)) * base;
}

void BusMotion::lateUpdate() {
    auto* vehicle = gameObject().getComponent<engine::RaycastVehicle>();
    float dt = static_cast<float>(time().deltaTime);
    float speed = vehicle ? vehicle->speedKmh() / 3.6f : 0.0f;
    steer_ = vehicle && !vehicle->wheels.empty() ? vehicle->wheels[0].steering : 0.0f;
    // One radius is enough to turn every wheel: the models' wheels are all one size.
    float radius = wheels.empty() ? 0.5f : std::max(wheels.front().radius, 0.05f);
    spin_ = std::fmod(spin_ + speed / radius * dt, kTwoPi);
    const glm::mat4 toLocal = glm::inverse(gameObject().transform.worldMatrix());
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    bool riding = vehicle && !vehicle->wheels.empty() && body && !body->isKinematic();
    for (Wheel& w : wheels) {
        if (!w.tyre) continue;
        glm::vec3 pos = w.rest;
        if (riding) {
            const engine::RaycastVehicle::Wheel* near = &vehicle->wheels[0];
            for (const auto& pw : vehicle->wheels)
                if (std::abs(pw.connection.z - w.rest.z) < std::abs(near->connection.z - w.rest.z)) near = &pw;
            glm::vec3 local = glm::vec3(toLocal * glm::vec4(near->position, 1.0f));
            pos.y += std::clamp(local.y - near->radius, -kTravel, kTravel);
        }
        w.tyre->transform.localPosition = pos;
        w.tyre->transform.localRotation = wheelTurn(w.base, spin_, w.steers ? steer_ : 0.0f);
    }
    moveWipers(dt);
    closeDoorsOnRelease(body && body->isKinematic());
    leanBody(dt, riding);
}

// The shell leans out of a bend and dips under braking, by the body's own acceleration, eased
// so one rough physics step does not shake it.
void BusMotion::leanBody(float dt, bool riding) {
    auto* rb = gameObject().getComponent<engine::Rigidbody>();
    glm::vec3 v = riding && rb ? rb->velocity() : glm::vec3(0.0f);
    glm::vec3 accel = dt > 0.0f ? (v - lastVelocity_) / dt : glm::vec3(0.0f);
    lastVelocity_ = v;
    const engine::Transform& t = gameObject().transform;
    constexpr float kG = 9.81f;
    // Turning toward +X pushes the body out toward -X: it rolls that way.
    glm::vec2 target{-glm::dot(accel, -t.right()) / kG * leanPerG, -glm::dot(accel, t.forward()) / kG * leanPerG};
    target = glm::clamp(target, glm::vec2(-maxLean), glm::vec2(maxLean));
    if (!riding) target = glm::vec2(0.0f);
    lean_ += (target - lean_) * std::min(1.0f, dt * 4.0f);
    if (body)
        body->transform.localRotation = glm::angleAxis(glm::radians(lean_.y), glm::vec3(1, 0, 0)) *
                                        glm::angleAxis(glm::radians(-lean_.x), glm::vec3(0, 0, 1));
}

void BusMotion::closeDoorsOnRelease(bool held) {
    auto* anim = gameObject().getComponent<engine::Animator>();
    if (wasHeld_ && !held && anim && !openClip.empty() && anim->current() == openClip) anim->play(closeClip);
    wasHeld_ = held;
}

void BusMotion::moveWipers(float dt) {
    bool raining = prefs().getInt(keys::Mode) == keys::ModeRain;
    // Out of the rain they finish the sweep they are on and park.
    if (raining || wiperPhase_ > 0.0f) wiperPhase_ += dt / std::max(wiperPeriod, 0.1f);
    if (wiperPhase_ >= 1.0f) wiperPhase_ = raining ? wiperPhase_ - 1.0f : 0.0f;
    float a = glm::radians(wiperSweepDegrees) * 0.5f * (1.0f - std::cos(kTwoPi * wiperPhase_));
    for (GameObject* g : wipers)
        if (g) g->transform.localRotation = glm::angleAxis(a, glm::vec3(0, 0, 1));
}

}  // namespace game

namespace game {

bool SinkingBus::overWater(float& towardFront) const {
    const engine::Transform& t = gameObject().transform;
    for (engine::BoxCollider* box : water_) {
        if (!box->gameObject().isLive()) continue;
        const glm::mat4 toWater = glm::inverse(box->gameObject().transform.worldMatrix());
        // The contact that held the bus is reported a little before the boxes truly overlap.
        const float slack = 0.15f;
        for (float along : {1.0f, 0.5f, 0.0f, -0.5f, -1.0f})
            for (float across : {0.0f, 1.0f, -1.0f}) {
                glm::vec3 p = t.position() + t.forward() * (along * (halfLength + slack)) +
                              t.right() * (across * (halfWidth + slack));
                glm::vec3 local = glm::vec3(toWater * glm::vec4(p, 1.0f)) - box->center.get();
                if (std::abs(local.x) <= box->size.get().x / 2 && std::abs(local.z) <= box->size.get().z / 2) {
                    towardFront = along;
                    return true;
                }
            }
    }
    return false;
}

void SinkingBus::update() {
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body || !body->isKinematic()) {
        sinking_ = false;
        sunk_ = 0.0f;
        return;
    }
    if (!lookedForWater_) {
        // The level's water is built with it and never moves; it may still be hidden here.
        lookedForWater_ = true;
        std::vector<engine::BoxCollider*> boxes;
        scene().findAll(boxes, false);
        for (engine::BoxCollider* b : boxes)
            if (b->gameObject().tag == tags::Water) water_.push_back(b);
    }
    if (!sinking_) {
        float end = 0.0f;
        if (!overWater(end)) return;
        sinking_ = true;
        tilt_ = end >= 0.0f ? 1.0f : -1.0f;
        from_ = gameObject().transform.position();
        turn_ = gameObject().transform.rotation();
    }
    float dt = static_cast<float>(time().deltaTime);
    sunk_ = std::min(depth, sunk_ + depth * dt / std::max(seconds, 0.1f));
    float share = glm::smoothstep(0.0f, 1.0f, sunk_ / std::max(depth, 0.01f));
    gameObject().transform.setPosition(from_ - glm::vec3(0, depth * share, 0));
    // Nose down is a positive turn about the body's own +X (its left).
    gameObject().transform.setRotation(
        turn_ * glm::angleAxis(glm::radians(noseDownDegrees * share * tilt_), glm::vec3(1, 0, 0)));
}

}  // namespace game

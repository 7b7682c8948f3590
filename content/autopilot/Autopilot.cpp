#include "content/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/shared/SavedKeys.h"
#include "game/shared/Tags.h"
#include "game/vehicle/BusModel.h"

namespace content {

void Autopilot::start() {
    if (!level) return;
    const Road& road = level->routeRoad();
    std::vector<float> stops;
    float end = 0.0f;
    for (const Stage& st : level->stages)
        if (st.kind == StageKind::Station) {
            stops.push_back(st.at);
            end = st.at;
        }
    // The chosen bus's tightest bend at bend speed, with a little in hand.
    const game::BusModel& bus = game::BusModel::forIndex(game::keys::busIndex(prefs()));
    float share = std::sqrt(std::clamp(tuning.bendSpeed * 3.6f / bus.topSpeedKmh, 0.0f, 1.0f));
    float lock = bus.maxSteerDeg + (bus.highSpeedSteerDeg - bus.maxSteerDeg) * share;
    tuning.turnRadius = 1.15f * bus.wheelbase / std::tan(glm::radians(lock));
    tuning.noseAhead = bus.length / 2;
    // Keep to the middle of the kerb-side lane.
    pilot_.emplace(road.line, road.width * 0.25f, stops, end, tuning);
    // Traffic and pedestrians are all built with the level; look them up once.
    for (auto& o : scene().objects())
        if (o->tag == game::tags::MovingCar || o->tag == game::tags::MovingPerson) movers_.push_back(o.get());
}

void Autopilot::update() {
    if (!pilot_) return;
    engine::Input& in = input();
    bus_ = scene().findWithTag(game::tags::Player);
    if (!bus_) return;
    auto* rb = bus_->getComponent<engine::Rigidbody>();
    bool held = rb && rb->isKinematic();
    // A station hold ends with the release: aim for the next stop from then on.
    if (wasHeld_ && !held) pilot_->stopServed();
    wasHeld_ = held;

    glm::vec3 p = bus_->transform.position();
    glm::vec3 f = bus_->transform.forward();
    float heading = glm::degrees(std::atan2(f.x, f.z));
    float dt = time().dt();
    float speed = 0.0f;
    if (rb && !held) speed = glm::dot(rb->velocity(), f);
    else if (dt > 0) speed = glm::dot(p - lastPos_, f) / dt;
    lastPos_ = p;

    obstacles_.clear();
    moverLast_.resize(movers_.size(), glm::vec3(NAN));
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        engine::GameObject* o = movers_[i];
        if (!o->isLive()) continue;
        glm::vec3 q = o->transform.position();
        obstacles_.push_back({{q.x, q.z}});
        // Where it will be over the next seconds: something about to cross the lane is waited
        // for, not met side-on half-way over.
        glm::vec3 last = moverLast_[i];
        moverLast_[i] = q;
        if (dt > 0 && !std::isnan(last.x) && glm::distance(q, last) < 1.0f) {
            glm::vec3 v = (q - last) / dt;
            for (float ahead = 0.5f; ahead <= kForeseeSeconds; ahead += 0.5f)
                obstacles_.push_back({{q.x + v.x * ahead, q.z + v.z * ahead}, ahead});
        }
        // A long body (a truck, a whole train) blocks the road along all its length, not only
        // at its centre.
        if (auto* box = o->getComponent<engine::BoxCollider>()) {
            glm::vec3 along = o->transform.forward();
            glm::vec3 mid = glm::vec3(o->transform.worldMatrix() * glm::vec4(box->center.get(), 1.0f));
            float half = box->size.get().z * 0.5f;
            for (float z = -half; z <= half; z += 2.0f)
                obstacles_.push_back({{mid.x + along.x * z, mid.z + along.z * z}});
        }
    }
    DriveCommand cmd = held ? DriveCommand{0, 0, 1} : pilot_->step({p.x, p.z}, heading, speed, obstacles_);
    in.padConnected = true;
    in.padSteer = cmd.steer;
    in.padThrottle = cmd.throttle;
    // At a standstill the desktop brake means reverse: hold the bus on the handbrake instead.
    bool standing = std::abs(speed) < 0.5f && cmd.brake > 0.0f;
    in.padBrake = standing ? 0.0f : cmd.brake;
    in.padHandbrake = standing;
}

}  // namespace content

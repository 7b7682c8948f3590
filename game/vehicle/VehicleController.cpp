#include "game/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "game/services/settings/PlayerChoice.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/vehicle/SteeringWheel.h"
#include "game/vehicle/breakLights.h"

namespace game {

namespace {

using engine::Key;

constexpr float kGravity = 9.81f;
constexpr float kCoastDeceleration = 0.6f;  // rolling resistance and engine braking, m/s^2
constexpr float kHandbrakeDeceleration = 9.0f;
constexpr float kPadDeadZone = 0.08f;
constexpr float kStandstillKmh = 1.5f;
constexpr std::size_t kPendingHides = 16;
constexpr float kBackUpDelay = 0.3f;  // seconds at a standstill before the brake backs up

float moveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}

bool held(const engine::UIButton* b) { return b && b->pressed() && b->isLive(); }

}  // namespace

VehicleController::ControlMode VehicleController::pickMode(const engine::PrefsStore& prefs, double timeScale,
                                                           ControlMode current) {
    if (prefs.getInt(keys::Wheel) == 1) {
        bool playing = timeScale != 0.0 && !flags::LevelManager::isFail && !flags::LevelManager::isComplete &&
                       !flags::LevelManager::winBool;
        return playing ? ControlMode::Wheel : ControlMode::Tilt;
    }
    if (prefs.getInt(keys::Tilt) == 1) return ControlMode::Tilt;
    if (prefs.getInt(keys::Btn) == 1) return ControlMode::Buttons;
    return current;
}

VehicleController& VehicleController::equip(GameObject& bus, int busIndex, const Box* drawn) {
    const BusModel& m = BusModel::forIndex(busIndex);
    auto& rb = bus.addComponent<engine::Rigidbody>();
    rb.mass = m.mass;
    rb.centerOfMassOffset = {0.0f, m.centerOfMassHeight, 0.0f};
    rb.linearDamping = 0.02f;
    rb.angularDamping = 0.3f;

    auto& body = bus.addComponent<engine::BoxCollider>();
    body.size = {m.width, m.height - m.groundClearance, m.length};
    body.center = glm::vec3(0.0f, m.groundClearance + body.size.get().y * 0.5f, 0.0f);
    rb.inertiaBox = body.size;
    if (drawn) {
        body.size = drawn->size;
        body.center = drawn->center;
    }

    auto& vehicle = bus.addComponent<engine::RaycastVehicle>();
    // The suspension hangs from the body's underside; at rest the wheels sit on the road with the
    // object's origin close to road level.
    float rest = 0.35f;
    vehicle.suspensionStiffness = 22.0f;
    float sag = kGravity / (4.0f * vehicle.suspensionStiffness);  // stiffness is per unit of mass
    float mountY = m.wheelRadius + rest - sag;
    float halfBase = m.wheelbase * 0.5f;
    float halfTrack = m.track * 0.5f;
    for (int i = 0; i < 4; ++i) {
        engine::RaycastVehicle::Wheel w;
        bool front = i < 2;
        float side = (i % 2 == 0) ? 1.0f : -1.0f;
        w.connection = {side * halfTrack, mountY, front ? halfBase : -halfBase};
        w.radius = m.wheelRadius;
        w.suspensionRestLength = rest;
        vehicle.wheels.push_back(w);
    }
    vehicle.dampingCompression = 4.4f;
    vehicle.dampingRelaxation = 2.6f;
    vehicle.maxSuspensionTravel = 0.3f;
    vehicle.frictionSlip = 1.1f;
    vehicle.rollInfluence = 0.04f;

    auto& vc = bus.addComponent<VehicleController>();
    vc.busIndex = busIndex;
    return vc;
}

void VehicleController::awake() { vehicle_ = gameObject().getComponent<engine::RaycastVehicle>(); }

float VehicleController::shapeTilt(float raw, float neutral, float deadZone, float sensitivity) {
    float t = raw - neutral;
    float a = std::abs(t);
    if (!std::isfinite(t) || a <= deadZone) return 0.0f;
    float live = std::max(1.0f - deadZone, 0.001f);
    return std::clamp(std::copysign((a - deadZone) / live * sensitivity, t), -1.0f, 1.0f);
}

void VehicleController::recalibrateTilt() {
    const engine::Input& in = input();
    tiltNeutral = in.hasTiltSensor && std::isfinite(in.tilt) ? std::clamp(in.tilt, -1.0f, 1.0f) : 0.0f;
}

void VehicleController::start() { recalibrateTilt(); }

void VehicleController::update() {
    if (input().keyDown(Key::T)) recalibrateTilt();
    const GameSettings& set = settings();
    for (SteerSource src : {SteerSource::Buttons, SteerSource::Wheel, SteerSource::Tilt})
        sensitivity_[static_cast<int>(src)] = chosenSteerSensitivity(prefs(), set, src);
    tiltDeadZone_ = chosenTiltDeadZone(prefs(), set);
    controlMode = pickMode(prefs(), engine().time().timeScale, controlMode);
    if (steeringWheel) setShown(&steeringWheel->gameObject(), controlMode == ControlMode::Wheel);
    setShown(steerButtons, controlMode == ControlMode::Buttons);
}

float VehicleController::tiltSteer() const {
    const engine::Input& in = input();
    if (in.hasTiltSensor)
        return shapeTilt(in.tilt, tiltNeutral, tiltDeadZone_, sensitivity_[static_cast<int>(SteerSource::Tilt)]);
    if (in.padConnected) return std::clamp(in.padSteer, -1.0f, 1.0f);
    // Desktop stand-in for tilting: drag anywhere off the controls, the further out the harder.
    const engine::UISystem& ui = engine().ui();
    if (in.pointerHeld() && !ui.heldButton() && !ui.pointerOverUI()) {
        float w = static_cast<float>(std::max(in.windowSize.x, 1));
        return std::clamp(in.pointerPosition().x / w * 2.0f - 1.0f, -1.0f, 1.0f);
    }
    return 0.0f;
}

void VehicleController::readControls(float dt) {
    const engine::Input& in = input();
    const BusModel& m = model();
    bool keyLeft = in.key(Key::Left) || in.key(Key::A);
    bool keyRight = in.key(Key::Right) || in.key(Key::D);

    float target = 0.0f;
    bool digital = false;
    if (keyLeft || keyRight) {
        target = (keyRight ? 1.0f : 0.0f) - (keyLeft ? 1.0f : 0.0f);
        digital = true;
    } else if (in.padConnected && std::abs(in.padSteer) > kPadDeadZone) {
        target = std::clamp(in.padSteer, -1.0f, 1.0f);
    } else {
        switch (controlMode) {
            case ControlMode::Wheel:
                target = steeringWheel
                             ? std::clamp(steeringWheel->value() * sensitivity_[static_cast<int>(SteerSource::Wheel)],
                                          -1.0f, 1.0f)
                             : 0.0f;
                break;
            case ControlMode::Tilt: target = tiltSteer(); break;
            case ControlMode::Buttons:
                target = (held(rightButton) ? 1.0f : 0.0f) - (held(leftButton) ? 1.0f : 0.0f);
                digital = true;
                break;
        }
    }
    // Keys and buttons are all or nothing: ease them in, and back to centre twice as fast.
    if (digital) {
        bool returning = std::abs(target) < std::abs(steerInput) || target * steerInput < 0.0f;
        float rate = m.steerRate * sensitivity_[static_cast<int>(SteerSource::Buttons)];
        steerInput = moveTowards(steerInput, target, rate * (returning ? 2.0f : 1.0f) * dt);
    } else {
        steerInput = target;
    }

    float deskBrake =
        std::max((in.key(Key::Down) || in.key(Key::S)) ? 1.0f : 0.0f, in.padConnected ? in.padBrake : 0.0f);
    throttleInput = std::max({(in.key(Key::Up) || in.key(Key::W)) ? 1.0f : 0.0f, held(gasButton) ? 1.0f : 0.0f,
                              in.padConnected ? in.padThrottle : 0.0f});
    float onScreenBrake = held(brakeButton) ? 1.0f : 0.0f;
    handbrakeInput = std::max({in.key(Key::Space) ? 1.0f : 0.0f, in.padConnected && in.padHandbrake ? 1.0f : 0.0f,
                               held(handbrakeButton) ? 1.0f : 0.0f});

    // Desktop brake held at a standstill (and no gas) turns into backing up until it is let go;
    // the short wait keeps a stop at a kerb from lurching straight back.
    if (deskBrake < 0.05f || throttleInput > 0.05f || !forwardSelected()) {
        backingUp_ = false;
        standstill_ = 0.0f;
    } else if (!backingUp_) {
        standstill_ = std::abs(speedKmh()) < kStandstillKmh ? standstill_ + dt : 0.0f;
        backingUp_ = standstill_ >= kBackUpDelay;
    }
    brakeInput = std::max(onScreenBrake, backingUp_ ? 0.0f : deskBrake);
    if (backingUp_) throttleInput = std::max(throttleInput, deskBrake);
}

void VehicleController::drive() {
    if (!vehicle_ || vehicle_->wheels.size() < 4) return;
    const BusModel& m = model();
    float v = speedKmh();
    bool reverse = !forwardSelected() || backingUp_;
    float top = reverse ? m.reverseTopSpeedKmh : m.topSpeedKmh;
    float along = reverse ? -v : v;  // speed in the chosen direction
    float share = std::max(along, 0.0f) / top;
    float pull = std::clamp(1.0f - share * share, 0.0f, 1.0f);
    bool braking = brakeInput > 0.05f;
    float force = braking ? 0.0f : throttleInput * m.mass * m.acceleration * pull * (reverse ? -1.0f : 1.0f);

    float brakeEach = brakeInput * m.mass * m.brakeDeceleration / 4.0f;
    if (!braking && throttleInput < 0.05f) brakeEach = m.mass * kCoastDeceleration / 4.0f;
    float handbrakeEach = handbrakeInput * m.mass * kHandbrakeDeceleration / 2.0f;

    // Less lock at speed: full lock at 50 km/h would only slide the front tyres.
    float speedShare = std::clamp(std::abs(v) / m.topSpeedKmh, 0.0f, 1.0f);
    float lock = glm::radians(m.maxSteerDeg + (m.highSpeedSteerDeg - m.maxSteerDeg) * std::sqrt(speedShare));
    // Views look along +Z with +Y up, so the driver's right is -X: a right turn is a negative
    // rotation about the up axis.
    float steer = -steerInput * lock;

    for (std::size_t i = 0; i < vehicle_->wheels.size(); ++i) {
        auto& w = vehicle_->wheels[i];
        bool front = i < 2;
        w.steering = front ? steer : 0.0f;
        w.engineForce = front ? 0.0f : force * 0.5f;
        w.brake = brakeEach + (front ? 0.0f : handbrakeEach);
    }
}

Routine VehicleController::hideHalosLater() {
    co_await engine::waitSeconds(0.1);
    if (breakLights* bl = breakLights::instance) {
        hide(at(bl->halolights, 0));
        hide(at(bl->halolights, 1));
    }
}

void VehicleController::brakeLightRule() {
    if (handbrakeInput > 0.1f) {
        // The hides still pending from the steps before would put the lights out again for the
        // first tenth of a second of braking: they are stale once the handbrake is back on.
        for (const auto& h : pendingHides_) stopRoutine(h);
        pendingHides_.clear();
        if (breakLights* bl = breakLights::instance) {
            show(at(bl->halolights, 0));
            show(at(bl->halolights, 1));
        }
    } else {
        pendingHides_.push_back(startRoutine(hideHalosLater()));
        // Each waits a tenth of a second, so only the last few can still be pending.
        if (pendingHides_.size() > kPendingHides) pendingHides_.pop_front();
    }
}

void VehicleController::fixedUpdate() {
    readControls(static_cast<float>(time().fixedDeltaTime));
    drive();
    brakeLightRule();
}

}  // namespace game

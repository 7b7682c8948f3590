// Drives the bus: reads the player's controls and turns them into engine force, brakes and steering.
#pragma once
#include <deque>

#include "engine/physics/RaycastVehicle.h"
#include "game/vehicle/BusModel.h"
#include "game/shared/Common.h"

namespace game {

class SteeringWheel;

// Lives on the bus body beside its Rigidbody and RaycastVehicle (equip() puts all of them there).
//
// Steering comes from the stored control mode, chosen again every frame: "Wheel", "Tilt", "Btn"
// are tested in that order and the first that holds 1 wins. The steering wheel counts only while
// the game runs (time scale not 0) and no level outcome is set (LevelManager::isFail, isComplete,
// winBool); otherwise the bus steers by tilt. With none of the keys at 1 the mode stays as it was.
// On a desktop the keyboard (arrows or WASD, Space for the handbrake) and a gamepad drive the bus
// whatever the mode, ahead of the mode's own source.
//
// Gas pushes the bus the way the direction selector points (setDirection); the brake brakes either
// way. Holding the keyboard's or gamepad's brake at a standstill backs the bus up, so a desktop
// player can reverse without the on-screen selector.
class VehicleController : public Component {
public:
    enum class ControlMode { Wheel, Tilt, Buttons };

    // Scene values (all optional).
    int busIndex = 0;  // the model this body is
    engine::UIButton* leftButton = nullptr;
    engine::UIButton* rightButton = nullptr;
    engine::UIButton* gasButton = nullptr;
    engine::UIButton* brakeButton = nullptr;
    engine::UIButton* handbrakeButton = nullptr;
    SteeringWheel* steeringWheel = nullptr;  // its object is shown only in wheel mode
    GameObject* steerButtons = nullptr;      // the left and right buttons, shown only in buttons mode

    // Runtime state: the inputs applied in the last physics step.
    ControlMode controlMode = ControlMode::Buttons;
    float steerInput = 0.0f;  // -1 full left … 1 full right, as the driver sees it
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;

    // The direction selector's choice, true ahead and false backing up: one process-wide state,
    // FR::forwardSelected, which the selector's forward and reverse buttons set.
    static void setDirection(bool forward) { flags::FR::forwardSelected = forward; }
    static bool forwardSelected() { return flags::FR::forwardSelected; }

    const BusModel& model() const { return BusModel::forIndex(busIndex); }
    // Signed along the bus's heading, km/h.
    float speedKmh() const { return vehicle_ ? vehicle_->speedKmh() : 0.0f; }

    // The mode for this frame from the saved keys and the game's state.
    static ControlMode pickMode(const engine::PrefsStore& prefs, double timeScale, ControlMode current);

    // Makes `bus` a drivable bus of the given model: rigid body, body collider, wheels and this
    // controller. Returns the controller; wheel pictures are the caller's (RaycastVehicle::Wheel::visual).
    // `drawn`, when given, is the box round the bus as drawn (size, then centre): the solid
    // body takes it, while mass, turning inertia and wheels stay the model's.
    struct Box {
        glm::vec3 size, center;
    };
    static VehicleController& equip(GameObject& bus, int busIndex, const Box* drawn = nullptr);

    // Tilt as it steers: measured from the neutral angle, nothing inside the dead zone, then
    // rising from 0 so there is no jump at its edge, times the sensitivity, within -1 … 1.
    static float shapeTilt(float raw, float neutral, float deadZone, float sensitivity);
    // The neutral angle is taken afresh when the level starts and on the recentre key (T, the
    // right stick's click); until a tilt sensor reports it is level.
    float tiltNeutral = 0.0f;
    void recalibrateTilt();
    // The desktop brake held at a standstill is backing the bus up.
    bool backingUp() const { return backingUp_; }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    void readControls(float dt);
    float tiltSteer() const;
    void drive();
    void brakeLightRule();
    Routine hideHalosLater();

    engine::RaycastVehicle* vehicle_ = nullptr;
    bool backingUp_ = false;  // desktop brake held at a standstill
    float standstill_ = 0.0f;
    std::deque<engine::RoutineHandle> pendingHides_;
    // The player's steering feel, read once a frame.
    float sensitivity_[3] = {1.0f, 1.0f, 1.0f};  // by SteerSource
    float tiltDeadZone_ = 0.0f;
};

}  // namespace game

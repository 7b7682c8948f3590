// A rigid body carried on ray-cast wheels: suspension, engine force, brakes and steering per wheel.
#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace engine {

// Sits beside a Rigidbody on the same object. The physics world reads the controls of every wheel
// before each step and writes the results after it; whoever drives the vehicle sets the controls
// in fixedUpdate() (or earlier) for the next step. While the body is kinematic the wheels do
// nothing and the body stays where its transform puts it.
class RaycastVehicle : public Component {
public:
    struct Wheel {
        // Where the suspension hangs from, in the object's local space (not scaled).
        glm::vec3 connection{0.0f};
        float radius = 0.5f;
        float suspensionRestLength = 0.4f;

        // Controls.
        float steering = 0.0f;     // radians about the body's up axis; positive turns +Z toward +X
        float engineForce = 0.0f;  // newtons along the wheel's heading; negative drives backwards
        float brake = 0.0f;        // largest braking force in newtons; never drives the wheel backwards

        // Results of the last step.
        bool grounded = false;
        float suspensionLength = 0.0f;
        float spin = 0.0f;  // radians turned about the axle so far
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // local X is the axle, +Z the heading

        // Optional picture of the wheel, moved to position/rotation after every step.
        GameObject* visual = nullptr;
    };

    std::vector<Wheel> wheels;

    // Suspension per unit of body mass, so one tuning suits light and heavy bodies alike.
    float suspensionStiffness = 20.0f;  // 1/s^2
    float dampingCompression = 4.4f;
    float dampingRelaxation = 2.3f;
    float maxSuspensionTravel = 0.3f;  // metres
    // Grip: the largest tyre impulse is the wheel's load times this (about a road's friction).
    float frictionSlip = 1.2f;
    // 0 applies side forces at the centre of mass (no roll), 1 at the contact point (full roll).
    float rollInfluence = 0.05f;

    // Signed speed along the body's +Z, km/h; 0 while kinematic or out of the world.
    float speedKmh() const { return speedKmh_; }
    int groundedWheels() const;

    // World bookkeeping.
    std::unique_ptr<PhysicsProxy> proxy;
    float speedKmh_ = 0.0f;
};

}  // namespace engine

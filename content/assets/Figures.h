// Passenger figures from primitives with their walk cycle, and the door clips of the bus models.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"

namespace content {

struct PassengerLook {
    glm::vec4 shirt{0.20f, 0.45f, 0.80f, 1.0f};
    glm::vec4 trousers{0.15f, 0.15f, 0.20f, 1.0f};
    glm::vec4 skin{0.90f, 0.72f, 0.58f, 1.0f};
};

// The limb pivots the walk cycle swings, exposed so a scene or a test can look at the pose.
// A waiting or walking passenger's trigger volume, 1.8 m tall: the bus touching it boards the
// passenger during a walk and fails the level otherwise.
inline constexpr float kPassengerVolumeWidth = 0.8f;

struct PassengerFigure {
    engine::GameObject* root = nullptr;  // feet on its origin, facing +Z; carries the Animator
    engine::GameObject* body = nullptr;  // bobs while walking
    engine::GameObject* hipL = nullptr;
    engine::GameObject* hipR = nullptr;
    engine::GameObject* shoulderL = nullptr;
    engine::GameObject* shoulderR = nullptr;
};

// About 1.75 units tall: head, torso, two arms and two legs as child objects, and a looping
// "Move_Walk225" clip on the root's Animator in which legs and arms swing in opposition.
// The clip never moves the root, so the walker that moves the figure keeps full control of it.
PassengerFigure makePassenger(engine::Scene& s, const std::string& name, engine::GameObject* parent = nullptr,
                              const PassengerLook& look = {});

// Door convention for the bus models: each entry of `doors` is a door leaf, a child of the bus,
// whose local origin lies on its vertical hinge line; its pose when this is called is the
// closed pose. Opening swings every leaf about its local vertical axis by `openDegrees`
// (positive turns the leaf's +Z toward its +X) over `seconds`, then holds it open.
// Adds the clip "openDoorBus<busIndex + 1>" to the bus's Animator, creating the Animator if
// the bus has none. No closing clip: the next play starts again from the closed pose.
void addDoorClip(engine::GameObject& bus, int busIndex, const std::vector<engine::GameObject*>& doors,
                 float openDegrees = 90.0f, double seconds = 0.8);
// All four door clips on one bus: for a stand-in bus that plays every bus index.
void addDoorClips(engine::GameObject& bus, const std::vector<engine::GameObject*>& doors, float openDegrees = 90.0f,
                  double seconds = 0.8);

}  // namespace content

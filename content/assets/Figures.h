// Passenger figures from primitives with their walk cycle, and the door clips of the bus models.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"

namespace content {

struct PassengerLook {
    glm::vec4 shirt{0.20f, 0.45f, 0.80f, 1.0f};
    glm::vec4 trousers{0.15f, 0.15f, 0.20f, 1.0f};
    glm::vec4 skin{0.90f, 0.72f, 0.58f, 1.0f};
    glm::vec4 hair{0.25f, 0.17f, 0.10f, 1.0f};
    float height = 1.0f;  // of the standard 1.75 units
    float girth = 1.0f;   // width and depth of torso and limbs
};

// One of a small set of builds and clothes, the same for the same number: a crowd of figures
// built from consecutive numbers looks mixed.
PassengerLook passengerLook(unsigned number);

// The limb pivots the walk cycle swings, exposed so a scene or a test can look at the pose.
// A waiting or walking passenger's trigger volume, 1.8 m tall: the bus touching it boards the
// passenger during a walk and fails the level otherwise.
inline constexpr float kPassengerVolumeWidth = 0.8f;

struct PassengerFigure {
    engine::GameObject* root = nullptr;  // feet on its origin, facing +Z; carries the Animator
    engine::GameObject* body = nullptr;  // bobs while walking; scaled by the build
    engine::GameObject* hipL = nullptr;
    engine::GameObject* hipR = nullptr;
    engine::GameObject* shoulderL = nullptr;
    engine::GameObject* shoulderR = nullptr;
};

inline const std::string kIdleClip = "Idle";

// About 1.75 units tall: head with hair, torso, two arms and two legs with shoes as child objects, no
// Animator. The parts never carry colliders: whoever places the figure gives it its volume.
PassengerFigure buildFigure(engine::Scene& s, const std::string& name, engine::GameObject* parent,
                            const PassengerLook& look);
// A looping walk in which legs and arms swing in opposition. It watches the root: a figure whose
// root stands still eases into the idle pose within a quarter second, and out of it once moved.
// The clip never moves the root, so whoever moves the figure keeps full control of it.
engine::AnimationClip walkCycle(const PassengerFigure& f);
// Standing: arms hang a little out, weight shifts slowly from foot to foot, no stride.
engine::AnimationClip idlePose(const PassengerFigure& f);

// buildFigure with an Animator on the root holding the walk ("Move_Walk225") and the idle pose,
// the idle pose playing: a waiting passenger stands until a walker asks for the walk.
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

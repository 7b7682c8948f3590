// The four bus models: minibus, city bus, coach and double-decker, with paints, tyres and parts.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace content::world {

using engine::GameObject;
using MaterialSet = std::array<std::shared_ptr<engine::Material>, 3>;

inline constexpr int kBusCount = 4;

// Bus local axes: +Z forward, +Y up, origin on the ground under the middle of the body.
// The doors are on local -X: with right-handed axes that is the driver's right, the kerb side.
struct BusDimensions {
    const char* name;
    float length, width, height;
    float wheelbase;  // first to last axle
    float mass;       // kg
    float wheelRadius;
    float clearance;           // ground to the underside of the body
    std::vector<float> axleZ;  // front axle first; only the first steers
    glm::vec3 colliderSize;    // a box round the body, for the vehicle's own collider
    glm::vec3 colliderCenter;
    std::array<glm::vec3, 3> paintColours;  // the main colour of paint 1..3, for shop swatches
};

// Index 0..3; out-of-range indices give bus 0 rather than a crash.
const BusDimensions& busDimensions(int index);

struct DoorInfo {
    GameObject* door = nullptr;
    enum class Motion { Slide, Hinge } motion = Motion::Slide;
    glm::vec3 closed{0.0f};     // local position when shut
    glm::vec3 open{0.0f};       // Slide: local position when open
    glm::vec3 hinge{0.0f};      // Hinge: the vertical axis it swings on (local point)
    float swingDegrees = 0.0f;  // Hinge: positive swings the free edge outward
};

struct BusParts {
    int index = 0;
    GameObject* root = nullptr;        // also the painted body: its own MeshRenderer carries the paint
    GameObject* body = nullptr;        // == root
    std::vector<GameObject*> windows;  // the glass, see-through, all panes in one
    GameObject* interior = nullptr;    // lining and seats, seen through the glass
    std::vector<GameObject*> doors;    // [0] front, [1] rear; painted with the body
    std::vector<DoorInfo> doorInfo;
    std::vector<GameObject*> tyres;                            // their MeshRenderers carry the tyre material
    std::vector<GameObject*> indicatorsLeft, indicatorsRight;  // amber lamps, front and rear
    std::vector<GameObject*> brakeLights;                      // red halos behind, hidden until braking
    GameObject* doorPoint = nullptr;                           // on the kerb outside the front door
    GameObject* sideCameraMount = nullptr;                     // looks at the front door from the kerb side
    GameObject* frontCameraMount = nullptr;                    // the driver's view through the windscreen
    GameObject* mirrorCameraMount = nullptr;                   // the third view: out past the kerb-side mirror
    GameObject* destination = nullptr;                         // the display above the windscreen
    std::shared_ptr<engine::Texture> destinationBoard;         // its painted words, repainted in place
    std::vector<GameObject*> wipers;                           // pivots at the foot of the windscreen
    std::vector<GameObject*> headLamps, tailLamps;             // their own materials, so they can glow
    GameObject* frontContact = nullptr;                        // tag "FrontCube", small trigger at the front bumper
    GameObject* backContact = nullptr;                         // tag "BackCube", small trigger at the rear bumper
    MaterialSet paints;                                        // paint 1..3 as entries 0..2; entry 0 is on at start
    std::string doorClip;                                      // "openDoorBus1".."openDoorBus4" on the root's Animator
};

// Tyre sets 1..3 as entries 0..2; one set is shared by all buses.
MaterialSet makeTyreMaterials();

// The destination display's look: amber dots on black.
void paintDestination(engine::Texture& board, const std::string& words);

// Builds bus `index` (clamped to 0..3) under `parent`, with tyres in tyres[0].
BusParts buildBus(engine::Scene& scene, int index, const MaterialSet& tyres, GameObject* parent = nullptr);

}  // namespace content::world

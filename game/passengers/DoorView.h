// The door camera of one bus: picks, at each stop, a spot from which the door and the walking
// passenger are both in view past the shelter, sign posts and lamps.
#pragma once
#include "game/shared/Common.h"

namespace game {

class DoorView : public Component {
public:
    // Places to stand, on the bus, best first; each must sit clear of the bus's own faces.
    std::vector<glm::vec3> spots;
    GameObject* door = nullptr;  // the bus's door point
    // Where the sight lines end above the door point and the passenger's feet.
    static constexpr float kEyeHeight = 1.0f;
    // How far the camera keeps from scenery, so no post fills the edge of the picture.
    static constexpr float kClearance = 2.0f;
    // The widest angle, in degrees, between door and passenger that still fits the picture.
    static constexpr float kSpread = 44.0f;

    // Moves the camera to the first spot that sees both the door and `passenger` (world) within
    // its picture, and aims it between them. With no clear spot the first is used.
    void aim(glm::vec3 passenger);
    // Whether the segment between two world points passes through no solid scenery box.
    bool clearLine(glm::vec3 from, glm::vec3 to) const;
    // Whether `eye` keeps kClearance from every solid scenery box.
    bool roomy(glm::vec3 eye) const;

private:
    std::vector<engine::BoxCollider*> scenery() const;
    std::vector<engine::BoxCollider*> boxes_;
};

}  // namespace game

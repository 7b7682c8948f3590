// Wheels of traffic and trains, turned by how far their body moved along its heading since the
// last frame: the scripted runs move bodies by their transforms, with no wheels in the physics.
#pragma once
#include <glm/gtc/quaternion.hpp>

#include "game/shared/Common.h"

namespace game {

class RollingWheels : public Component {
public:
    std::vector<GameObject*> wheels;  // each turns about its own local X from its resting pose
    float radius = 0.35f;

    float spin() const { return spin_; }
    void lateUpdate() override;

private:
    std::vector<glm::quat> rest_;
    glm::vec3 last_{0.0f};
    bool seen_ = false;
    float spin_ = 0.0f;
};

}  // namespace game

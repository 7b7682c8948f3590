// The follow camera behind the bus: the level sets its target, distance and height.
#pragma once
#include "game/shared/Common.h"

namespace game {

class ChaseCamera : public Component {
public:
    GameObject* target = nullptr;
    float distance = 10.0f;
    float height = 4.0f;
    // How quickly position and heading catch up, per second.
    float followRate = 4.0f;
    float headingRate = 3.0f;
    // Added to the target's yaw (degrees) to give the wanted heading.
    float headingOffset = 0.0f;

    // Puts the camera at its rest position behind the target at once.
    void snap();
    void lateUpdate() override;

private:
    float heading_ = 0.0f;  // degrees
    bool placed_ = false;
};

}  // namespace game

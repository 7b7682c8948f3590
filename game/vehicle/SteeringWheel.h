// The on-screen steering wheel: turned by dragging a finger or the mouse around its centre.
#pragma once
#include "game/shared/Common.h"

namespace game {

// Lives on a UI object with a RectTransform, a UIButton (which catches the touch) and a UIImage
// (the picture). The picture is drawn only while LoadLevel::isGuiwheelShow is set; the touch is
// handled either way, so a finger already on the wheel keeps steering while the picture is away.
class SteeringWheel : public Component {
public:
    float maxAngle = 270.0f;    // degrees either way from centre at full lock
    float returnRate = 540.0f;  // degrees per second back to centre once let go
    float deadZone = 0.12f;     // fraction of the radius around the centre where drags are ignored

    // -1 full left … 1 full right.
    float value() const { return maxAngle > 0 ? angle_ / maxAngle : 0.0f; }
    float angle() const { return angle_; }  // degrees, clockwise on screen
    bool held() const { return dragging_; }

    void update() override;

private:
    float angle_ = 0.0f;
    float lastPointerAngle_ = 0.0f;
    bool dragging_ = false;
};

}  // namespace game

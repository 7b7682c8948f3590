// Angle helpers shared by the chase camera and the steering wheel.
#pragma once

namespace game {

// The same angle in degrees, within -180 … 180.
inline float wrap180(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

}  // namespace game

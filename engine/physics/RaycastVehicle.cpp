/*
 * Counts wheels marked as touching ground by the last step.
 */
#include "engine/physics/RaycastVehicle.h"

namespace engine {

int RaycastVehicle::groundedWheels() const {
    int n = 0;
    for (const Wheel& w : wheels) n += w.grounded ? 1 : 0;
    return n;
}

}  // namespace engine

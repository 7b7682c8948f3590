/*
 * Offers its halos through a shared pointer between start and destruction.
 */
#include "game/vehicle/breakLights.h"

namespace game {

void breakLights::start() {
    publish(instance, this);
    hideAll(halolights);
}

void breakLights::onDestroy() { withdraw(instance, this); }

}  // namespace game

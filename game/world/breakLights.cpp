/*
 * Going live publishes this object as the shared instance and darkens its halos.
 */
#include "game/world/breakLights.h"

namespace game {

void breakLights::start() {
    instance = this;
    hideAll(halolights);
}

}  // namespace game

/*
 * Asks the installed service afresh on each call; no readiness is remembered here.
 */
#include "game/services/VideoAdService.h"

#include "game/services/Services.h"

namespace game {

bool rewardedVideoReady() { return Services::video && Services::video->isReady(placements::rewardedVideo); }

}  // namespace game

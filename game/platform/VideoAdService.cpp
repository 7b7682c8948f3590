/*
 * Reports a rewarded video as ready only when an installed video service says so.
 */
#include "game/platform/VideoAdService.h"

#include "game/platform/Services.h"

namespace game {

bool rewardedVideoReady() { return Services::video && Services::video->isReady(placements::rewardedVideo); }

}  // namespace game

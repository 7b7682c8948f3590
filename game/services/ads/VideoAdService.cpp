#include "game/services/ads/VideoAdService.h"

#include "game/services/Services.h"

namespace game {

bool rewardedVideoReady() { return Services::video && Services::video->isReady(placements::rewardedVideo); }

}  // namespace game

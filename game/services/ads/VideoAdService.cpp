/*
 * Asks the installed service about the rewarded placement; a filter, when set, decides the final
 * answer.
 */
#include "game/services/ads/VideoAdService.h"

#include "game/services/Services.h"

namespace game {

bool rewardedVideoReady() {
    bool ready = Services::video && Services::video->isReady(placements::rewardedVideo);
    return rewardedReadyFilter ? rewardedReadyFilter(ready) : ready;
}

}  // namespace game

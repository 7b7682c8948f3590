/*
 * Passes the pausePromoThree address to openPromo; without a platform openUrl nothing opens.
 */
#include "game/outreach/GamelinkBTNPause.h"

#include "game/outreach/PromoLink.h"

namespace game {

void GamelinkBTNPause::promoThree() { openPromo(*this, settings().pausePromoThree); }

}  // namespace game

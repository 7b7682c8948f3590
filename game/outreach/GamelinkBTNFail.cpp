/*
 * Passes the failPromoTwo address to openPromo; without a platform openUrl nothing opens.
 */
#include "game/outreach/GamelinkBTNFail.h"

#include "game/outreach/PromoLink.h"

namespace game {

void GamelinkBTNFail::promoTwo() { openPromo(*this, settings().failPromoTwo); }

}  // namespace game

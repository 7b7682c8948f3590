/*
 * Opens the address in completePromoOne through openPromo, which does nothing when the platform
 * has no openUrl.
 */
#include "game/outreach/GamelinkBTNComplete.h"

#include "game/outreach/PromoLink.h"

namespace game {

void GamelinkBTNComplete::promoOne() { openPromo(*this, settings().completePromoOne); }

}  // namespace game

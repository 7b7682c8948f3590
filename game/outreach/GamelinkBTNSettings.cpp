/*
 * Passes the settingsPromoFive address to openPromo; without a platform openUrl nothing opens.
 */
#include "game/outreach/GamelinkBTNSettings.h"

#include "game/outreach/PromoLink.h"

namespace game {

void GamelinkBTNSettings::promoFive() { openPromo(*this, settings().settingsPromoFive); }

}  // namespace game

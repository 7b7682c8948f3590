#include "game/outreach/Ads_Manager.h"

namespace game {

void Ads_Manager::ShowSmallAdmobBanner() {}
void Ads_Manager::HideSmallAdmobBanner() {}
void Ads_Manager::ShowLargeAdmobBanner() {}
void Ads_Manager::HideLargeAdmobBanner() {}
void Ads_Manager::ShowInterstitial() {}
void Ads_Manager::Show_Reelcast_Admob() {}
void Ads_Manager::ShowReelcastRewardedVideoAd() {}
void Ads_Manager::showReelcastAdOnRespawn() {}

}  // namespace game

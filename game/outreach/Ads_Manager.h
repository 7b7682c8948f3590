// The one place the game shows adverts from.
#pragma once
#include "game/shared/Common.h"

namespace game {

class Ads_Manager : public Component {
public:
    inline static Ads_Manager* Instance = nullptr;

    void ShowSmallAdmobBanner();
    void HideSmallAdmobBanner();
    void ShowLargeAdmobBanner();
    void HideLargeAdmobBanner();
    void ShowInterstitial();
    void Show_Reelcast_Admob();
    void ShowReelcastRewardedVideoAd();
    void showReelcastAdOnRespawn();
};

}  // namespace game

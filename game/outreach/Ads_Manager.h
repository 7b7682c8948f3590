// The one place the game shows adverts from: banners and interstitials through the banner SDK,
// network and rewarded videos through the video service. Lives once per process, across scenes.
#pragma once
#include <memory>
#include <vector>

#include "game/services/ads/BannerAdSdk.h"
#include "game/services/ads/VideoAdService.h"
#include "game/shared/Common.h"

namespace game {

// What a finished or skipped rewarded video pays for: the level's panels (LevelManager) take it
// while they are live.
class RewardedVideoPayee {
public:
    virtual void OnVideoCompleted() = 0;
    virtual void OnRespawnComp() = 0;

protected:
    ~RewardedVideoPayee() = default;
};

class Ads_Manager : public Component {
public:
    inline static Ads_Manager* Instance = nullptr;
    // While set (a replay plays) no advert shows.
    inline static bool quiet = false;
    inline static RewardedVideoPayee* payee = nullptr;
    // Back to their process-start values, for a fresh run or test.
    static void resetStatics() {
        Instance = nullptr;
        quiet = false;
        payee = nullptr;
    }

    // Ids come from the settings in force when the facade is made; the scene may set others.
    std::string appID;
    std::string bannerID;
    std::string interstitialID;
    AdPosition bannerSmallPosition = AdPosition::Top;
    AdPosition bannerLargePosition = AdPosition::BottomRight;
    std::string reelcastAdID;
    std::shared_ptr<BannerView> smallbannerView;
    std::shared_ptr<BannerView> largebannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    bool SmallBannerOnceLoaded = false;
    bool LargeBannerOnceLoaded = false;
    bool isInternet = false;
    bool isAdInitialized = false;

    Ads_Manager();
    void awake() override;
    void start() override;
    void onDestroy() override;

    // Called by the game
    void ShowSmallAdmobBanner();
    void HideSmallAdmobBanner();
    void ShowLargeAdmobBanner();
    void HideLargeAdmobBanner();
    void ShowInterstitial();
    void Show_Reelcast_Admob();
    void ShowReelcastRewardedVideoAd();
    void showReelcastAdOnRespawn();

    // Queries and clean-up for platform code and tools; the screens use the calls above
    bool CheckInitialization();
    bool IsInternetConnection();
    bool isRewardedReady();
    void InitReelcastAds();
    void DestroySmallBanner();
    void DestroyLargeBanner();
    void SetFalse() {}
    void ShowReelcastVideoAd() {}
    void Show_Reelcast() {}

    // Internal steps
    void InitializeAds();
    AdRequest CreateAdRequest() const { return AdRequest{}; }
    void RequestBanner();
    void RequestLargeBanner();
    void RequestInterstitial();

    // SDK event handlers
    void HandleAdLoaded(const void* sender, const AdEventArgs& args);
    void HandleAdLeftApplication(const void* sender, const AdEventArgs& args);
    void HandleLargeBannerAdLoaded(const void* sender, const AdEventArgs& args);
    void HandleLargeBannerAdLeftApplication(const void* sender, const AdEventArgs& args);
    void HandleInterstitialLoaded(const void* sender, const AdEventArgs& args);
    void HandleInterstitialClosed(const void* sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(const void* sender, const AdEventArgs& args);
    void HandleShowResult(ShowResult result);
    void HandleShowRespawn(ShowResult result);

private:
    using Handler = void (Ads_Manager::*)(const void*, const AdEventArgs&);
    // An SDK may outlive this facade: the handler goes quiet once the facade is destroyed.
    AdEvent::Handler bind(Handler h);
    // The re-initialise guard: false (and the banner SDK initialised afresh) when it was not initialised.
    bool guard();
    void showBanner(BannerView* view, bool onceLoaded);
    void hideBanner(BannerView* view, bool onceLoaded);
    void showRewarded(void (Ads_Manager::*onResult)(ShowResult));
    static void rewardedResult(ShowResult result, void (RewardedVideoPayee::*pay)());
    bool duplicate_ = false;
    struct Subscription {
        AdEvent* event;
        int id;
    };
    void subscribe(std::vector<Subscription>& subs, AdEvent& e, Handler h);
    static void unsubscribeAll(std::vector<Subscription>& subs);
    std::vector<Subscription> smallSubs_, largeSubs_, interstitialSubs_;
    std::shared_ptr<InterstitialAd> subscribedInterstitial_;  // keeps interstitialSubs_' events alive
};

}  // namespace game

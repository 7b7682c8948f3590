// Adverts for tests and headless runs: both SDKs answer as scripted and log what was asked of
// them. Loads land at once unless held; a video ends with the scripted result or when told to.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/ads/BannerAdSdk.h"
#include "game/services/ads/VideoAdService.h"

namespace game {

const char* positionName(AdPosition p);

class ScriptedAds final : public BannerAdSdk, public VideoAdService {
public:
    struct Banner final : BannerView {
        ScriptedAds* sdk = nullptr;
        std::string unitId;
        AdSize size = AdSize::Banner;
        AdPosition position = AdPosition::Top;
        bool loadPending = false;
        bool loaded = false;
        bool hidden = false;  // a new view shows as soon as it has loaded
        bool destroyed = false;
        bool onScreen() const { return loaded && !hidden && !destroyed; }
        void loadAd(const AdRequest&) override;
        void show() override;
        void hide() override;
        void destroy() override;
    };
    struct Interstitial final : InterstitialAd {
        ScriptedAds* sdk = nullptr;
        std::string unitId;
        bool loadPending = false;
        bool loaded = false;
        bool showing = false;
        bool destroyed = false;
        void loadAd(const AdRequest&) override;
        bool isLoaded() const override { return loaded && !destroyed; }
        void show() override;
        void destroy() override;
    };

    // ---- the script ----
    bool bannersFill = true;
    bool interstitialFills = true;
    bool instantLoad = true;  // false: requests wait for completeLoads()
    std::map<std::string, bool> ready{{placements::video, true}, {placements::rewardedVideo, true}};
    // The result a shown video reports at once; empty: it plays until finishVideo().
    std::optional<ShowResult> answer = ShowResult::Finished;
    bool supported = true;
    bool initialized = true;

    // ---- what happened ----
    // In order: "initialize <app id>", "banner <position> load|show|hide|destroy",
    // "interstitial load|show|destroy", "video <placement>".
    std::vector<std::string> log;
    int count(const std::string& entry) const;
    std::vector<std::shared_ptr<Banner>> banners;  // every view created, oldest first
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::string initializedGameId;
    Banner* banner(AdPosition p) const;  // the newest view at that position
    Interstitial* interstitial() const;  // the newest one

    // ---- the player and the network ----
    void completeLoads();             // every held request lands (or fails to fill)
    void closeInterstitial();         // closes the one showing
    void leaveThroughInterstitial();  // the player taps through the one showing
    void leaveThroughBanner(AdPosition p);
    bool videoPlaying() const { return pendingVideo_.has_value(); }
    void finishVideo(ShowResult r);  // ends the video that is playing

    // ---- BannerAdSdk ----
    void initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;

    // ---- VideoAdService ----
    bool isSupported() const override { return supported; }
    bool isInitialized() const override { return initialized; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, const ShowOptions& options = {}) override;

private:
    void land(Banner& b);
    void land(Interstitial& i);
    std::optional<ShowOptions> pendingVideo_;
};

}  // namespace game

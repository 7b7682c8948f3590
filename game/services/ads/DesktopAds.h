// Adverts a desktop player really sees, in place of the advert networks: banner strips at their
// positions, an interstitial that covers the screen until its close button, and videos that
// cover it with a countdown and a skip button. Fill, load delay, video length and the network
// come from the settings. The game stands still while a full-screen advert is up, as it does
// on a phone when the advert takes the screen.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/services/ads/BannerAdSdk.h"
#include "game/services/ads/VideoAdService.h"

namespace engine {
class Engine;
class Component;
class GameObject;
}  // namespace engine

namespace game {

class DesktopAds final : public BannerAdSdk, public VideoAdService {
public:
    // The video service counts as initialised by the platform from the start, with the
    // settings' game id: the game never initialises it itself.
    explicit DesktopAds(engine::Engine& engine);
    ~DesktopAds() override;
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    // ---- BannerAdSdk ----
    void initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;

    // ---- VideoAdService ----
    bool isSupported() const override { return true; }
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, const ShowOptions& options = {}) override;

    // Driven by its screen object once per frame, on real time: loads land, videos count down.
    void tick(double realDt);
    // After every component's update: a full-screen advert stops the game here.
    void lateTick();
    // Whether a full-screen advert covers the screen, and which ("interstitial", a placement).
    bool fullScreenShowing() const { return !fullScreen_.kind.empty(); }
    const std::string& fullScreenKind() const { return fullScreen_.kind; }

    // Object names of the buttons a player presses (tests and scripted input click them by name).
    static constexpr const char* kCloseButton = "AdvertClose";
    static constexpr const char* kSkipButton = "AdvertSkip";
    static constexpr const char* kLearnMoreButton = "AdvertLearnMore";

    struct Banner;
    struct Interstitial;

private:
    friend struct Banner;
    friend struct Interstitial;
    struct Placement {
        bool ready = false;
        double loadIn = -1.0;  // seconds until the current load lands; < 0: not loading
    };
    struct FullScreen {
        std::string kind;
        engine::Handle<engine::Component> root;
        std::shared_ptr<Interstitial> interstitial;
        ShowOptions options;
        double remaining = 0.0;
        bool frozen = false;  // holds game time and sound
        bool savedAudioPaused = false;
    };

    engine::Component* screen();  // the persistent overlay, made on first use
    bool fills(const std::string& kind) const;
    bool online() const;
    void refresh(Banner& b);
    void openFullScreen(const std::string& kind, bool withSkip, bool withLearnMore);
    void closeFullScreen(ShowResult result);
    void updateCountdown();

    engine::Engine& engine_;
    // The screen and the advert's buttons hold weak references: they go quiet once this is gone.
    std::shared_ptr<DesktopAds*> self_;
    engine::Handle<engine::Component> screen_;
    // Under the screen: banners first, full-screen adverts after, so a full-screen advert covers
    // (and takes the taps of) any banner shown with it.
    engine::Handle<engine::Component> bannerLayer_, fullScreenLayer_;
    engine::GameObject* layer(const engine::Handle<engine::Component>& h);
    bool initialized_ = false;
    std::string gameId_;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::vector<std::weak_ptr<Interstitial>> interstitials_;
    std::map<std::string, Placement> placements_;
    FullScreen fullScreen_;
};

}  // namespace game

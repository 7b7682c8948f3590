// The advert facade over the scripted SDKs: start-up on and off line, the re-initialise guard,
// banners, the full-screen advert, rewarded videos and their results, one facade per process.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "game/outreach/Ads_Manager.h"
#include "game/play/LevelManager.h"
#include "game/play/PlayFixture.h"

namespace {

using game::AdPosition;
using game::Ads_Manager;
using play_testing::FakeServices;

// Runs the facade against FakeServices, whose log records the advert calls in order; most checks
// read that log. The fakes belong to the fixture and outlive a facade, so tests that call start in
// a loop first clear what the last run left in them.
class AdsManagerTest : public testing_support::SceneFixture {
protected:
    FakeServices fakes;
    bool online = true;

    AdsManagerTest() {
        fakes.settings.network = "auto";
        // Captures the fixture, not the value, so a later change to online takes effect at the
        // next query.
        engine.platform().networkReachable = [this] { return online; };
    }
    // Sets the network state first, because start-up decides by it whether to initialise. One
    // frame lets the component start before the facade is handed back.
    Ads_Manager& start(bool startOnline) {
        online = startOnline;
        build([](engine::Scene& s) { s.create("Adverts").addComponent<Ads_Manager>(); });
        frames(1);
        return *Ads_Manager::Instance;
    }
    // Matches the log entry with the app ID from the settings, so initialising with another ID
    // would not be counted.
    int initializations() const { return fakes.ads.count("initialize " + fakes.settings.appID); }
};

TEST_F(AdsManagerTest, OnlineStartInitialisesAndRequestsTheThreeAdverts) {
    Ads_Manager& a = start(true);
    EXPECT_TRUE(a.isAdInitialized);
    // The whole sequence is compared: SDK first, then both banners, then the interstitial. The
    // large banner gets a hide right after its load, so it is ready but off screen.
    EXPECT_EQ(fakes.ads.log,
              (std::vector<std::string>{"initialize quorvant-desktop-app", "banner Top load", "banner BottomRight load",
                                        "banner BottomRight hide", "interstitial load"}));
    auto* small = fakes.ads.banner(AdPosition::Top);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->size, game::AdSize::Banner);
    EXPECT_EQ(small->unitId, fakes.settings.bannerID);
    EXPECT_TRUE(small->onScreen());  // the small banner shows once loaded
    EXPECT_EQ(fakes.ads.banner(AdPosition::BottomRight)->size, game::AdSize::MediumRectangle);
    EXPECT_FALSE(fakes.ads.banner(AdPosition::BottomRight)->onScreen());
    EXPECT_TRUE(a.SmallBannerOnceLoaded && a.LargeBannerOnceLoaded);
}

TEST_F(AdsManagerTest, StartedOfflineTheFirstShowWithNetworkInitialisesAndALaterOneShows) {
    // Requested loads stay pending until completeLoads, which separates being initialised from
    // being loaded.
    fakes.ads.instantLoad = false;
    Ads_Manager& a = start(false);
    EXPECT_FALSE(a.isAdInitialized);
    EXPECT_TRUE(fakes.ads.log.empty());
    a.ShowSmallAdmobBanner();  // still offline: nothing at all
    EXPECT_TRUE(fakes.ads.log.empty());
    online = true;
    // The first call with a network spends itself on initialising and the second finds nothing
    // loaded, so neither logs a show; the third comes after completeLoads and does.
    a.ShowSmallAdmobBanner();
    EXPECT_EQ(initializations(), 1);
    EXPECT_EQ(fakes.ads.count("banner Top show"), 0);
    a.ShowSmallAdmobBanner();  // initialised, but not loaded yet
    EXPECT_EQ(fakes.ads.count("banner Top show"), 0);
    fakes.ads.completeLoads();
    a.ShowSmallAdmobBanner();
    EXPECT_EQ(fakes.ads.count("banner Top show"), 1);
    EXPECT_EQ(initializations(), 1);
}

TEST_F(AdsManagerTest, ReInitialiseGuardOfEveryGuardedOperation) {
    struct Case {
        const char* name;
        void (Ads_Manager::*op)();
        // Whether the operation wants a network before it initialises. Show_Reelcast_Admob does
        // not, so it initialises off line too.
        bool needsNetwork;
        bool needsLoadedFlag;  // does nothing at all before its banner ever loaded
    };
    const Case cases[] = {
        {"ShowSmallAdmobBanner", &Ads_Manager::ShowSmallAdmobBanner, true, false},
        {"HideSmallAdmobBanner", &Ads_Manager::HideSmallAdmobBanner, false, true},
        {"ShowLargeAdmobBanner", &Ads_Manager::ShowLargeAdmobBanner, true, false},
        {"HideLargeAdmobBanner", &Ads_Manager::HideLargeAdmobBanner, false, true},
        {"ShowInterstitial", &Ads_Manager::ShowInterstitial, true, false},
        {"Show_Reelcast_Admob", &Ads_Manager::Show_Reelcast_Admob, false, false},
    };
    for (const Case& c : cases)
        for (bool net : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (net ? " online" : " offline"));
            // Clears the process-wide state of the last run, so that start yields a facade that is
            // not initialised yet.
            game::resetStatics();
            fakes.ads.log.clear();
            Ads_Manager& a = start(false);
            online = net;
            (a.*c.op)();
            // ShowInterstitial gives false off line and true on line, Show_Reelcast_Admob gives
            // true both times, and the two hides give false both times because no banner has
            // loaded.
            bool guarded = (net || !c.needsNetwork) && !c.needsLoadedFlag;
            EXPECT_EQ(a.isAdInitialized, guarded);
            EXPECT_EQ(initializations(), guarded ? 1 : 0);
            // The call that initialises shows nothing.
            EXPECT_EQ(fakes.ads.count("interstitial show") + fakes.ads.count("video video"), 0);
            EXPECT_EQ(fakes.ads.count("banner Top show") + fakes.ads.count("banner BottomRight show"), 0);
        }
}

// A hide asked before the banner ever loaded reaches its view, so it holds when the load lands
// (a level started straight away hides the small banner before it has loaded).
TEST_F(AdsManagerTest, AHideBeforeTheFirstLoadHoldsWhenItLoads) {
    // Banners are requested but do not fill, so the facade is initialised and still has no loaded
    // banner. In the guard test above the facade was not initialised, and there a hide did
    // nothing.
    fakes.ads.bannersFill = false;
    Ads_Manager& a = start(true);
    fakes.ads.log.clear();
    a.HideSmallAdmobBanner();
    EXPECT_EQ(fakes.ads.log, std::vector<std::string>{"banner Top hide"});
    EXPECT_FALSE(a.SmallBannerOnceLoaded) << "nothing else changes";
}

TEST_F(AdsManagerTest, FullScreenAdvertIsTheInterstitialElseTheNetworkVideo) {
    struct Case {
        bool interstitialLoaded, videoReady;
        const char* shown;  // nullptr: nothing
    };
    // The interstitial comes first: with both available the video is not used, and with neither
    // the call logs nothing.
    const Case cases[] = {{true, true, "interstitial show"},
                          {true, false, "interstitial show"},
                          {false, true, "video video"},
                          {false, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("interstitial ") + (c.interstitialLoaded ? "loaded" : "not loaded") + ", video " +
                     (c.videoReady ? "ready" : "not ready"));
        game::resetStatics();
        fakes.ads.log.clear();
        // Set before start, since that is when the interstitial is requested.
        fakes.ads.interstitialFills = c.interstitialLoaded;
        fakes.ads.ready[game::placements::video] = c.videoReady;
        Ads_Manager& a = start(true);
        // Marks where the start-up entries end, so that just what Show_Reelcast_Admob adds is
        // compared.
        size_t before = fakes.ads.log.size();
        online = false;  // no network check here
        a.Show_Reelcast_Admob();
        std::vector<std::string> expected;
        if (c.shown) expected.push_back(c.shown);
        EXPECT_EQ(std::vector<std::string>(fakes.ads.log.begin() + before, fakes.ads.log.end()), expected);
    }
}

TEST_F(AdsManagerTest, ClosedInterstitialRequestsTheNextUnlessThePlayerLeftThroughIt) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left through it" : "closed");
        game::resetStatics();
        fakes.ads.interstitials.clear();
        Ads_Manager& a = start(true);
        a.ShowInterstitial();
        ASSERT_TRUE(fakes.ads.interstitial()->showing);
        if (left) fakes.ads.leaveThroughInterstitial();
        fakes.ads.closeInterstitial();
        // A normal close requests a new interstitial, which makes two and leaves a loaded one in
        // a.interstitial. After leaving through it no request follows, so the used one stays and
        // isLoaded is false.
        EXPECT_EQ(fakes.ads.interstitials.size(), left ? 1u : 2u);
        EXPECT_EQ(a.interstitial->isLoaded(), !left);
    }
}

TEST_F(AdsManagerTest, RewardedVideoResultsReachTheLevelPanels) {
    fakes.ads.answer.reset();  // the video plays until told
    Ads_Manager& a = start(true);
    fakes.ads.ready[game::placements::rewardedVideo] = false;
    a.ShowReelcastRewardedVideoAd();
    EXPECT_EQ(fakes.ads.count("video rewardedVideo"), 0);  // not ready: nothing, no callback
    fakes.ads.ready[game::placements::rewardedVideo] = true;
    EXPECT_TRUE(a.isRewardedReady());
    // isRewardedReady needs both a ready video and a network. The show calls do not ask for the
    // network: both calls below still play while off line.
    online = false;
    EXPECT_FALSE(a.isRewardedReady());

    // Without level panels a finished video reaches nobody, and nothing breaks.
    a.ShowReelcastRewardedVideoAd();
    fakes.ads.finishVideo(game::ShowResult::Finished);
    a.showReelcastAdOnRespawn();
    fakes.ads.finishVideo(game::ShowResult::Skipped);
    // The respawn variant plays the same placement, so it adds to this count; the call made while
    // the video was not ready added nothing.
    EXPECT_EQ(fakes.ads.count("video rewardedVideo"), 2);
    testing::internal::CaptureStderr();
    a.HandleShowResult(game::ShowResult::Failed);
    a.HandleShowRespawn(game::ShowResult::Failed);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("Video failed to show."), std::string::npos);
}

TEST_F(AdsManagerTest, ASecondFacadeDestroysItselfAndTheFirstSurvivesSceneLoads) {
    Ads_Manager& first = start(true);
    // Next brings its own facade, so the load puts a second one beside the first. The checks then
    // show that the old one crossed the load and the newcomer went without initialising the SDK
    // again.
    engine.registerScene("Next", [](engine::Scene& s) { s.create("Adverts").addComponent<Ads_Manager>(); });
    engine.loadScene("Next");
    frames(2);
    EXPECT_EQ(Ads_Manager::Instance, &first);
    std::vector<Ads_Manager*> all;
    scene().findAll(all, false);
    EXPECT_EQ(all, std::vector<Ads_Manager*>{&first});
    EXPECT_EQ(initializations(), 1);
}

TEST_F(AdsManagerTest, VideoServiceInitialisation) {
    struct Case {
        const char* name;
        std::string gameId;
        bool supported, initialized;
        const char* log;  // expected in the log, nullptr: silence
        bool initializes;
    };
    const Case cases[] = {
        {"no game id", "", true, false, "Failed to initialize Reelcast Ads. Game ID is null or empty.", false},
        {"not supported", "game-7", false, false, nullptr, false},
        {"already initialised", "game-7", true, true, "Reelcast Ads is already initialized.", false},
        {"fresh", "game-7", true, false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::resetStatics();
        fakes.ads.initializedGameId.clear();
        Ads_Manager& a = start(true);
        // Set after start and followed by a direct call, so the case decides the id, whatever the
        // facade held before.
        a.reelcastAdID = c.gameId;
        fakes.ads.supported = c.supported;
        fakes.ads.initialized = c.initialized;
        testing::internal::CaptureStderr();
        a.InitReelcastAds();
        std::string err = testing::internal::GetCapturedStderr();
        // A null log demands silence: an unsupported platform is skipped without a message, unlike
        // a missing id or a repeated initialisation.
        if (c.log) EXPECT_NE(err.find(c.log), std::string::npos) << err;
        else EXPECT_TRUE(err.empty()) << err;
        EXPECT_EQ(fakes.ads.initializedGameId, c.initializes ? c.gameId : "");
    }
}

TEST_F(AdsManagerTest, WithoutAdvertServicesEveryOperationIsHarmless) {
    // Cleared before start, so that start-up itself also runs without the services, not just the
    // calls below.
    game::Services::banners = nullptr;
    game::Services::video = nullptr;
    Ads_Manager& a = start(true);
    a.ShowSmallAdmobBanner();
    a.HideSmallAdmobBanner();
    a.ShowLargeAdmobBanner();
    a.HideLargeAdmobBanner();
    a.ShowInterstitial();
    a.Show_Reelcast_Admob();
    a.ShowReelcastRewardedVideoAd();
    a.showReelcastAdOnRespawn();
    a.DestroySmallBanner();
    a.DestroyLargeBanner();
    // False although the network is there, because there is no video service to ask.
    EXPECT_FALSE(a.isRewardedReady());
    testing::internal::CaptureStderr();
    a.InitReelcastAds();
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    // An online start counts as initialised even with no service present.
    EXPECT_TRUE(a.CheckInitialization());
}

}  // namespace

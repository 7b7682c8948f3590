// The desktop adverts a player sees: banner strips at their positions once loaded, the
// interstitial covering the screen until its close button, videos with countdown and skip.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "game/services/ads/DesktopAds.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/play/PlayFixture.h"

namespace {

using engine::GameObject;
using game::AdPosition;
using game::AdSize;
using game::DesktopAds;
using game::ShowResult;

// Runs the desktop adverts inside a small scene and checks what a player would see and touch. The
// fixture lays one full-screen button under everything as the game, so a hit test in the middle of
// the screen tells whether an advert or the game would get the tap. Settings and network state are
// plain members that a test may change while the adverts are running. Tests then request an
// advert, let simulated time pass beyond the load delay, and look at the scene, the clock and the
// callbacks. The last test puts the same adverts behind the game's services and plays the
// double-coins offer through them.
class DesktopAdsTest : public testing_support::SceneFixture {
protected:
    game::GameSettings cfg;
    bool reachable = true;
    std::unique_ptr<DesktopAds> ads;
    GameObject* gameButton = nullptr;
    int gameClicks = 0;

    DesktopAdsTest() {
        cfg.adLoadDelay = 0.5;
        cfg.videoLength = 5.0;
        game::Services::settings = &cfg;
        // The lambda reads the member at each call, so a test can cut or restore the network by
        // setting reachable, without installing anything again.
        engine.platform().networkReachable = [this] { return reachable; };
    }
    ~DesktopAdsTest() override {
        // The adverts are destroyed while the settings pointer still stands, so they never outlive
        // the settings they work from.
        ads.reset();
        game::Services::settings = nullptr;
    }
    void SetUp() override {
        build([this](engine::Scene& s) {
            gameButton = &s.create("PauseButton");
            // Stretched over the whole screen, so any tap an advert lets through lands here and is
            // counted in gameClicks.
            engine::RectTransform::stretch(gameButton->addComponent<engine::RectTransform>());
            gameButton->addComponent<engine::UIButton>().onClick = [this] { ++gameClicks; };
        });
        ads = std::make_unique<DesktopAds>(engine);
        frames(1);
    }
    GameObject* underPointer() {
        // The hit test works on what was last collected, so the scene is collected afresh first.
        // The point is the middle of a 1280 by 720 screen.
        engine.ui().collect(scene());
        auto* r = engine.ui().hit({640, 360});
        return r ? &r->gameObject() : nullptr;
    }
    GameObject* named(const char* n) { return scene().findByName(n); }
    // The tap in the middle of the screen lands on the advert, not on the game.
    bool advertTakesTheTap() {
        // The hit may be a child of the advert, such as a button or a label, so the search climbs
        // through the parents to the root.
        for (GameObject* g = underPointer(); g; g = g->parent())
            if (g->name == "AdvertFullScreen") return true;
        return false;
    }
    bool stripShown() {
        GameObject* g = named("AdvertBanner");
        // A hidden strip may still exist in the scene, so being found is not enough; it must be
        // live as well.
        return g && g->isLive();
    }
};

TEST_F(DesktopAdsTest, BannerStripShowsAtItsPositionOnceLoadedWhenTheNetworkAndFillAllowIt) {
    struct Case {
        const char* network;
        bool reachable, fills, shows;
    };
    // "auto" follows the platform's network state, "offline" blocks adverts even when the network
    // is reachable, and "online" loads them even when it is not. The last case has a network but
    // no advert to fill the strip.
    const Case cases[] = {{"auto", true, true, true},
                          {"auto", false, true, false},
                          {"offline", true, true, false},
                          {"online", false, true, true},
                          {"auto", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + (c.reachable ? " reachable" : " unreachable") +
                     (c.fills ? "" : " no fill"));
        // One DesktopAds serves all the cases, so it has to pick these values up after its
        // construction, not keep a copy from then.
        cfg.network = c.network;
        cfg.bannersFill = c.fills;
        reachable = c.reachable;
        auto top = ads->createBanner("unit", AdSize::Banner, AdPosition::Top);
        auto corner = ads->createBanner("unit", AdSize::MediumRectangle, AdPosition::BottomRight);
        int loaded = 0;
        for (auto* b : {top.get(), corner.get()})
            b->onAdLoaded.subscribe([&](const void*, const game::AdEventArgs&) { ++loaded; });
        top->loadAd({});
        corner->loadAd({});
        // 0.45 s falls just short of the 0.5 s load delay, and the 0.1 s further down takes the
        // total to 0.55 s, just past it.
        seconds(0.45);
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(named("AdvertBanner"), nullptr);
        seconds(0.1);
        EXPECT_EQ(loaded, c.shows ? 2 : 0);
        std::vector<engine::RectTransform*> strips;
        for (auto* r : engine.ui().drawOrder())
            if (r->gameObject().name == "AdvertBanner") strips.push_back(r);
        // This has to stop the test on a mismatch, because strips[0] and strips[1] are read next.
        // The top banner is expected first in draw order, as it was created first.
        ASSERT_EQ(strips.size(), c.shows ? 2u : 0u);
        if (c.shows) {
            engine::UIRectF a = strips[0]->rect(), b = strips[1]->rect();
            EXPECT_FLOAT_EQ(a.y, 0.0f);
            EXPECT_FLOAT_EQ(a.center().x, 640.0f);
            EXPECT_FLOAT_EQ(b.x + b.w, 1280.0f);
            EXPECT_FLOAT_EQ(b.y + b.h, 720.0f);
            EXPECT_GT(b.h, a.h);  // the medium rectangle is the larger
        }
        top->destroy();
        corner->destroy();
        frames(1);
        top->show();
        frames(1);
        EXPECT_EQ(named("AdvertBanner"), nullptr);  // a destroyed view never shows again
    }
}

TEST_F(DesktopAdsTest, HiddenBannerLeavesTheScreenAndComesBack) {
    auto b = ads->createBanner("unit", AdSize::Banner, AdPosition::Bottom);
    b->loadAd({});
    b->hide();  // hidden right after the request, like the large banner
    // Long enough for the load to finish while hidden: a completed load must not bring the strip
    // up by itself.
    seconds(1.0);
    EXPECT_FALSE(stripShown());
    b->show();
    // Checked without running a frame, so show and hide must take effect at once.
    EXPECT_TRUE(stripShown());
    b->hide();
    EXPECT_FALSE(stripShown());
}

TEST_F(DesktopAdsTest, InterstitialCoversTheScreenAndHoldsTheGameUntilClosed) {
    auto i = ads->createInterstitial("unit");
    int closed = 0;
    i->onAdClosed.subscribe([&](const void*, const game::AdEventArgs&) { ++closed; });
    i->loadAd({});
    i->show();  // not loaded yet: nothing
    EXPECT_FALSE(ads->fullScreenShowing());
    seconds(0.6);
    ASSERT_TRUE(i->isLoaded());
    // The early show was dropped, not queued: the advert is loaded by now and the game still gets
    // the tap.
    EXPECT_EQ(underPointer(), gameButton);
    i->show();
    frames(1);
    EXPECT_TRUE(ads->fullScreenShowing());
    // A load is good for one showing, so the advert stops counting as loaded once it is up.
    EXPECT_FALSE(i->isLoaded());
    EXPECT_TRUE(advertTakesTheTap());
    EXPECT_TRUE(engine.time().held());
    EXPECT_TRUE(engine.audio().paused());
    double t = engine.time().time;
    // The hold on the clock is separate from timeScale. Were the game stopped by a scale of zero,
    // this assignment would set it running behind the advert; instead 60 frames leave the time
    // unchanged.
    engine.time().timeScale = 1.0;  // a level starting behind the advert
    frames(60);
    EXPECT_EQ(engine.time().time, t);
    EXPECT_TRUE(ads->fullScreenShowing());  // it waits for its close button, however long
    ASSERT_TRUE(engine.ui().clickByName(scene(), DesktopAds::kCloseButton));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(engine.time().held());
    // Closing lifts the hold and leaves the scale that the level set meanwhile.
    EXPECT_EQ(engine.time().timeScale, 1.0);
    EXPECT_FALSE(engine.audio().paused());
    frames(1);
    EXPECT_EQ(underPointer(), gameButton);
    // Covers the closing tap too, which must not also reach the button underneath.
    EXPECT_EQ(gameClicks, 0);
}

// A banner shown with a full-screen advert (the pause panel asks for both) stays beneath it.
TEST_F(DesktopAdsTest, AFullScreenAdvertCoversABannerShownAfterIt) {
    auto i = ads->createInterstitial("unit");
    i->loadAd({});
    seconds(0.6);
    i->show();
    frames(1);
    auto corner = ads->createBanner("unit", AdSize::MediumRectangle, AdPosition::BottomRight);
    corner->loadAd({});
    // The advert is holding game time, yet the banner's load must still complete, so the load
    // delay cannot be counted on the held clock.
    seconds(0.6);
    ASSERT_NE(named("AdvertBanner"), nullptr);
    engine.ui().collect(scene());
    auto* r = engine.ui().hit({1200, 650});  // inside the corner banner's place
    bool cover = false;
    for (GameObject* g = r ? &r->gameObject() : nullptr; g && !cover; g = g->parent())
        cover = g->name == "AdvertFullScreen";
    EXPECT_TRUE(cover) << "the banner lies over the full-screen advert";
}

TEST_F(DesktopAdsTest, AGamePausedWithTheAdvertStaysPausedAfterIt) {
    auto i = ads->createInterstitial("unit");
    i->loadAd({});
    seconds(0.6);
    i->show();
    engine.time().timeScale = 0.0;  // the pause panel, in the same frame
    frames(1);
    engine.ui().clickByName(scene(), DesktopAds::kCloseButton);
    // Closing must not put back a scale remembered from before the advert, or the game would run
    // on behind its pause panel.
    EXPECT_EQ(engine.time().timeScale, 0.0);
}

TEST_F(DesktopAdsTest, RewardedVideoCountsDownAndReportsSkipOrFinish) {
    EXPECT_TRUE(ads->isInitialized());
    EXPECT_FALSE(ads->isReady(game::placements::rewardedVideo));
    // No load was requested: videos fetch themselves, and one is ready once the 0.5 s delay has
    // passed.
    seconds(0.6);
    ASSERT_TRUE(ads->isReady(game::placements::rewardedVideo));
    struct Case {
        bool skip;
        ShowResult result;
        double after;  // seconds until the result
    };
    // The skipped run comes first, so the second pass also shows that a video is fetched again
    // after a skip.
    for (Case c : {Case{true, ShowResult::Skipped, 2.0}, Case{false, ShowResult::Finished, 5.0}}) {
        SCOPED_TRACE(c.skip ? "skipped" : "watched");
        seconds(1.0);  // reloaded after the last one
        ASSERT_TRUE(ads->isReady(game::placements::rewardedVideo));
        std::vector<ShowResult> results;
        game::ShowOptions o;
        o.resultCallback = [&](ShowResult r) { results.push_back(r); };
        ads->show(game::placements::rewardedVideo, o);
        EXPECT_FALSE(ads->isReady(game::placements::rewardedVideo));
        frames(1);
        EXPECT_TRUE(advertTakesTheTap());
        seconds(2.0);
        auto* countdown = named("Countdown")->getComponent<engine::UIText>();
        // About 2 s of the 5 s video have played, which leaves 3.
        EXPECT_EQ(countdown->text, "Reward in 3 s");
        if (c.skip) engine.ui().clickByName(scene(), DesktopAds::kSkipButton);
        // Runs to 0.05 s past the expected result: 0.05 s more after a skip, or 3.05 s more when
        // the 5 s video is watched through.
        seconds(c.after - 2.0 + 0.05);
        // Comparing the whole list also catches a callback that fires twice.
        EXPECT_EQ(results, std::vector<ShowResult>{c.result});
        EXPECT_FALSE(ads->fullScreenShowing());
        EXPECT_EQ(engine.time().timeScale, 1.0);
    }
}

TEST_F(DesktopAdsTest, AVideoThatIsNotReadyReportsFailed) {
    // Set after the adverts were created but before the first load is due, so the fill setting has
    // to be read when the load completes.
    cfg.rewardedFills = false;
    seconds(3.0);
    std::vector<ShowResult> results;
    game::ShowOptions o;
    o.resultCallback = [&](ShowResult r) { results.push_back(r); };
    ads->show(game::placements::rewardedVideo, o);
    // The failure is reported from within show itself, as no frame runs in between.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(ads->isReady(game::placements::video));  // each kind fills on its own
    cfg.rewardedFills = true;
    seconds(1.1);  // the service keeps trying
    EXPECT_TRUE(ads->isReady(game::placements::rewardedVideo));
}

// A player who skips the double-coins video on the desktop gets the doubled reward.
class DesktopDoubleCoinsTest : public play_testing::PlayFixture {};

TEST_F(DesktopDoubleCoinsTest, SkippingTheOnScreenVideoPaysThroughTheFacade) {
    fakes.settings.adLoadDelay = 0.2;
    DesktopAds desktop(engine);
    // One object serves as both banners and video, and it is put in place before makeLevel so that
    // the level finds it from the start.
    game::Services::banners = &desktop;
    game::Services::video = &desktop;
    makeLevel();
    seconds(0.5);
    prefs().setInt(game::keys::Coins, 600);
    game::GameStart::perLevelscore = 100;
    game::LevelManager::isComplete = true;
    frames(1);
    ASSERT_TRUE(engine.ui().clickByName(scene(), DesktopAds::kCloseButton));  // the panel's interstitial
    seconds(1.5);
    ASSERT_TRUE(offer->isLive());
    lm->DoubleUpCoins();
    frames(1);
    EXPECT_EQ(desktop.fullScreenKind(), game::placements::rewardedVideo);
    seconds(1.0);
    ASSERT_TRUE(engine.ui().clickByName(scene(), DesktopAds::kSkipButton));
    // The coins rise by the level's score once more, 600 + 100 = 700, while the panel shows the
    // doubled score, 2 x 100 = 200.
    EXPECT_EQ(prefs().getInt(game::keys::Coins), 700);
    EXPECT_EQ(winScores->text, "200");
    EXPECT_FALSE(offer->isLive());
    // The adverts are a local object, so the services must let go of them before this scope ends.
    game::Services::banners = nullptr;
    game::Services::video = nullptr;
}

}  // namespace

// The screens as a player meets them: every button can be pressed where it is drawn, and
// nothing the player must read or press sits under an advert banner.
#include "scenarios/Scenario.h"

#include <algorithm>

#include "demos/BuiltinScenes.h"
#include "engine/ui/UI.h"
#include "game/outreach/TakeScreenshot.h"
#include "game/play/LevelManager.h"

namespace scenario {
namespace {

class Screens : public Scenario {
protected:
    bool underAdvert(engine::GameObject* g) const {
        for (; g; g = g->parent())
            if (g->name == "AdvertScreen") return true;
        return false;
    }
    static bool within(engine::GameObject* g, engine::GameObject* root) {
        for (; g; g = g->parent())
            if (g == root) return true;
        return false;
    }
    // In view: no opaque picture of the game (adverts aside) drawn after it covers its centre.
    bool inView(engine::RectTransform* r) {
        const auto& order = engine.ui().drawOrder();
        auto it = std::find(order.begin(), order.end(), r);
        glm::vec2 c = r->rect().center();
        for (++it; it != order.end(); ++it) {
            engine::GameObject& g = (*it)->gameObject();
            auto* img = g.getComponent<engine::UIImage>();
            if (underAdvert(&g) || within(&g, &r->gameObject()) || !img || img->color.a < 0.5f) continue;
            if ((*it)->rect().contains(c)) return false;
        }
        return true;
    }
    static bool overlaps(const engine::UIRectF& a, const engine::UIRectF& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // Labels and controls in view (not under a panel drawn over them) that a live banner covers.
    std::vector<std::string> coveredByBanners() {
        std::vector<engine::UIRectF> banners;
        engine.ui().collect(engine.scene());
        for (engine::RectTransform* r : engine.ui().drawOrder())
            if (r->gameObject().name == "AdvertBanner") banners.push_back(r->rect());
        std::vector<std::string> out;
        for (engine::RectTransform* r : liveLabelsAndControls()) {
            if (underAdvert(&r->gameObject())) continue;
            engine::UIRectF rect = r->rect();
            for (const auto& b : banners) {
                if (!overlaps(rect, b)) continue;
                if (inView(r)) out.push_back(r->gameObject().name);
            }
        }
        return out;
    }
    void expectClearOfBanners(const std::string& screen) {
        auto covered = coveredByBanners();
        std::string names;
        for (auto& n : covered) names += " " + n;
        EXPECT_TRUE(covered.empty()) << screen << ": under a banner:" << names;
    }
    void menuReady() {
        openMainMenu();
        seconds(7);  // the menu's loading phase; the banners load meanwhile
    }
};

TEST_F(Screens, MenuScreensStayClearOfTheBannersAndEveryButtonTakesItsTap) {
    menuReady();
    ASSERT_TRUE(shown("AdvertBanner")) << "the small banner shows on the menu";
    expectClearOfBanners("main menu");
    ASSERT_TRUE(tap("SettingsButton"));
    expectClearOfBanners("settings");
    EXPECT_TRUE(tap("CloseSettings"));
    ASSERT_TRUE(tap("RateUsButton"));
    expectClearOfBanners("rate us");
    seconds(4);  // its close button comes late
    EXPECT_TRUE(tap("CloseRateUs"));
    ASSERT_TRUE(tap("RateUsButton"));
    EXPECT_TRUE(tap("StarButton"));  // one star: the low-rating follow-up
    expectClearOfBanners("rate us, low rating");
    EXPECT_TRUE(tap("FollowUpButton"));
    ASSERT_TRUE(tap("QuitButton"));
    expectClearOfBanners("quit");
    EXPECT_TRUE(reachable("QuitYes"));
    EXPECT_TRUE(tap("QuitNo"));
    ASSERT_TRUE(tap("PlayButton"));
    seconds(1);
    expectClearOfBanners("garage");
    for (const char* b : {"NextBus", "PreviousBus"}) EXPECT_TRUE(tap(b));
    ASSERT_TRUE(tap("PaintAndTyres"));
    expectClearOfBanners("shop");
    int shopButtons = 0;
    for (const auto& o : engine.scene().objects())
        if (o->isLive() && (o->name == "PaintButton" || o->name == "TyreButton")) {
            EXPECT_TRUE(reachable(o.get()));
            ++shopButtons;
        }
    EXPECT_EQ(shopButtons, 6) << "three paint schemes and three tyre sets";
    EXPECT_TRUE(tap("ShopDone"));
    ASSERT_TRUE(tap("SelectBus"));
    seconds(1);
    expectClearOfBanners("level selection");
    for (const char* b : {"WeatherRain", "WeatherSnow", "WeatherClear", "LevelsBack"}) EXPECT_TRUE(tap(b));
}

// F9 is the screenshot key on every screen: each scene the game plays carries it.
TEST_F(Screens, EverySceneTakesTheScreenshotKey) {
    content::registerBuiltinScenes(engine, false);
    std::vector<std::string> names = content::builtinSceneNames(engine);
    names.push_back("MainMenu");
    for (int level : {1, 11}) {
        startLevel({.level = level, .autopilot = false});
        frames(1);
        EXPECT_NE(engine.scene().findFirst<game::TakeScreenshot>(), nullptr) << "level " << level;
    }
    for (const std::string& n : names) {
        engine.loadSceneNow(n);
        frames(1);
        EXPECT_NE(engine.scene().findFirst<game::TakeScreenshot>(), nullptr) << n;
    }
}

// A level started straight away hides the small banner even though it loads only later.
TEST_F(Screens, ALevelStartedDirectlyKeepsTheSmallBannerHidden) {
    startLevel({.level = 11, .autopilot = false});
    seconds(5);
    EXPECT_FALSE(shown("AdvertBanner"));
    expectClearOfBanners("driving");
}

TEST_F(Screens, LevelPanelsStayClearOfTheBanners) {
    startLevel({.level = 11});
    seconds(5);
    ASSERT_TRUE(tap("PauseBtn"));
    closeAdvert();
    frames(2);
    expectClearOfBanners("pause");
    for (const char* b : {"SoundOffBtn", "SoundOnBtn"}) tap(b);
    ASSERT_TRUE(tap("ResumeBtn"));
    ASSERT_TRUE(runUntil([] { return game::LevelManager::isComplete; }, 200));
    frames(2);
    closeAdvert();
    frames(2);
    expectClearOfBanners("complete");
}

// Every button of the level's panels takes a finger at its centre, each on the panel as the
// player meets it.
TEST_F(Screens, EveryLevelPanelButtonTakesItsTap) {
    // Level 1 opens on its tutorial; its weather instructions come with rain.
    startLevel({.level = 1, .mode = 4, .autopilot = false});
    frames(2);
    EXPECT_TRUE(tap("ModeInstructionCloseBtn"));
    EXPECT_TRUE(reachable("TutorialCloseBtn"));
    EXPECT_TRUE(tap("TutorialCloseBtn"));
    seconds(5);
    for (const char* b : {"PauseBtn", "CameraBtn", "ShareBtn", "SteerLeftBtn", "SteerRightBtn", "GasBtn", "BrakeBtn",
                          "HandbrakeBtn", "ForwardBtn", "ReverseBtn"})
        EXPECT_TRUE(reachable(b));
    ASSERT_TRUE(tap("PauseBtn"));
    closeAdvert();
    for (const char* b : {"ResumeBtn", "PauseReplayBtn", "PauseMenuBtn", "PromoPause"}) EXPECT_TRUE(reachable(b));
    for (const char* b : {"SoundOffBtn", "SoundOnBtn"}) EXPECT_TRUE(tap(b));
    // The steering modes cycle: each shows the next.
    for (int i = 0; i < 3; ++i)
        for (const char* b : {"TiltBtn", "WheelBtn", "BtnBtn"})
            if (shown(b)) {
                EXPECT_TRUE(tap(b));
                break;
            }
    EXPECT_TRUE(tap("ResumeBtn"));

    // The level won with the autopilot: the complete panel, the double-coins offer.
    startLevel({.level = 11});
    ASSERT_TRUE(runUntil([] { return game::LevelManager::winBool; }, 200));
    closeAdvert();
    for (const char* b : {"NextBtn", "CompleteReplayBtn", "CompleteMenuBtn", "PromoComplete"})
        EXPECT_TRUE(reachable(b));
    ASSERT_TRUE(runUntil([this] { return shown("DoubleCoinsPanel"); }, 5)) << "no double-coins offer";
    EXPECT_TRUE(reachable("DoubleUpBtn"));
    ASSERT_TRUE(runUntil([this] { return shown("NoThanksDC"); }, 10));
    EXPECT_TRUE(tap("NoThanksDC"));
    // With every level done, "Next" asks for a rating.
    engine.prefs().setInt("Level20", 1);
    ASSERT_TRUE(tap("NextBtn"));
    closeAdvert();
    for (const char* b : {"Star_onestar", "Star_twostar", "Star_threestar", "Star_fourstar", "Star_fivestar"})
        EXPECT_TRUE(reachable(b));
    EXPECT_TRUE(tap("Star_onestar"));
    EXPECT_TRUE(reachable("RateLowClose"));
    EXPECT_TRUE(tap("Star_fivestar"));
    for (const char* b : {"RateLinkBtn", "RateHighClose"}) EXPECT_TRUE(reachable(b));

    // Time up: the fail panel.
    startLevel({.level = 11, .autopilot = false});
    ASSERT_TRUE(runUntil([this] { return shown("FailPanel"); }, 120));
    closeAdvert();
    for (const char* b : {"FailReplayBtn", "FailMenuBtn", "PromoFail"}) EXPECT_TRUE(reachable(b));
}

}  // namespace
}  // namespace scenario

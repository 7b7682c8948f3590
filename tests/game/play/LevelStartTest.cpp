// What a level start and a replay put back. Each case leaves one flag as an earlier attempt
// could have left it, starts the level afresh or replays it, and checks that the new attempt
// plays like a first one.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "content/scenes/MainMenuScene.h"
#include "game/frontend/ScriptManager.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/SoundControl.h"
#include "game/world/CameraControl.h"
#include "game/world/movingCars.h"
#include "game/world/stopPerson.h"

namespace {

using engine::GameObject;
using game::GameStart;
using game::LevelManager;
using play_testing::PlayFixture;

// Records the order in which watched objects first become live.
struct ShownSpy : engine::Component {
    std::vector<std::string>* log = nullptr;
    void awake() override {
        if (log) log->push_back(gameObject().name);
    }
};

class LevelStartTest : public PlayFixture {
public:
    // The cases below play through these.
    using PlayFixture::busHeld, PlayFixture::car, PlayFixture::engine, PlayFixture::failpanel, PlayFixture::fakes,
        PlayFixture::frames, PlayFixture::gs, PlayFixture::lm, PlayFixture::prefs, PlayFixture::timerTxt,
        PlayFixture::touch, PlayFixture::water, PlayFixture::completePanel;
    GameObject *failImg = nullptr, *failImg1 = nullptr, *winImg = nullptr, *chaseCam = nullptr;
    GameObject *patrolCar = nullptr, *walker = nullptr;
    game::CameraControl* cameras = nullptr;
    engine::AudioSource* failSource = nullptr;
    std::vector<std::string> shownOrder;

    static constexpr int kStartCoins = 350;
    static constexpr int kReward = 100;

    // The play fixture plus the pieces these cases read: crash and win pictures, the chase
    // camera with its camera button, a traffic patrol, a pedestrian figure, the sound controller.
    void makeStart(bool withSound = true) {
        makeLevel(5, [this, withSound](engine::Scene& s) {
            auto picture = [&](const char* n) {
                GameObject& g = s.create(n);
                g.addComponent<ShownSpy>().log = &shownOrder;
                g.setActive(false);
                return &g;
            };
            failImg = gs->failImg = picture("FailImg");
            failImg1 = gs->failImg1 = picture("FailImg1");
            winImg = gs->winImg = picture("WinImg");
            gs->levelScore = kReward;
            gs->timerTxt = &s.create("Clock").addComponent<engine::UIText>();
            chaseCam = &s.create("MainCamera");
            chaseCam->tag = "MainCamera";
            chaseCam->addComponent<game::ChaseCamera>();
            cameras = &s.create("Cameras").addComponent<game::CameraControl>();
            patrolCar = &s.create("PatrolCar");
            patrolCar->addComponent<engine::Rigidbody>().setKinematic(true);
            auto& patrol = s.create("Patrol").addComponent<game::movingCars>();
            patrol.car = patrolCar;
            patrol.speed = 10.0f;
            patrol.cubes = {&s.create("Waypoint0"), &s.create("Waypoint1")};
            patrol.cubes[1]->transform.localPosition = {0, 0, 100};
            walker = &s.create("Figure");
            walker->addComponent<engine::Animator>();
            s.create("FigureStop").addComponent<game::stopPerson>().person = walker;
            if (!withSound) return;
            auto& sound = s.create("Sound").addComponent<game::SoundControl>();
            failSource = sound.failSource = &s.create("FailSound").addComponent<engine::AudioSource>();
            auto clip = std::make_shared<engine::AudioClip>();
            clip->sampleRate = 100;
            clip->samples.assign(100, 0.0f);
            sound.failClip = clip;
        });
    }
    float chaseDistance() const { return chaseCam->getComponent<game::ChaseCamera>()->distance; }
    bool menuOpensOnLevelSelection() const {
        auto* reg = game::ScriptManager::instance;
        return reg && !reg->LevelSelection.empty() && reg->LevelSelection.front()->isLive();
    }
};

struct Leftover {
    const char* name;
    std::function<void(LevelStartTest&)> leave;  // what the earlier attempt left behind
    std::function<void(LevelStartTest&)> check;  // the new attempt is played as a first one
};

void noVideo(LevelStartTest& t) { t.fakes.ads.ready[game::placements::rewardedVideo] = false; }

void waterCrashShowsNoPicture(LevelStartTest& t) {
    noVideo(t);
    t.touch(t.water);
    t.frames(1);
    EXPECT_TRUE(t.busHeld());
    EXPECT_FALSE(t.failImg->isLive()) << "a water crash shows neither crash picture";
    EXPECT_FALSE(t.failImg1->isLive()) << "a water crash shows neither crash picture";
}

const Leftover kLeftovers[] = {
    {"DoubleCoinsPaid", [](auto&) { LevelManager::rewarded = true; },
     [](LevelStartTest& t) {
         GameStart::winBool = true;
         t.frames(1);
         EXPECT_EQ(t.prefs().getInt(game::keys::Coins), LevelStartTest::kStartCoins + LevelStartTest::kReward)
             << "a double-coins video of the earlier attempt must not cancel this win's pay";
     }},
    {"TrafficCrash", [](auto&) { game::crash::carCrash = true; }, waterCrashShowsNoPicture},
    {"PedestrianCrash", [](auto&) { game::crash::personCrash = true; }, waterCrashShowsNoPicture},
    {"LeftByNextLevel", [](auto&) { LevelManager::nextPress = true; },
     [](LevelStartTest& t) {
         content::registerMainMenuScene(t.engine, false);
         t.lm->mainMenu();
         t.frames(2);
         ASSERT_EQ(t.engine.scene().name(), "MainMenu");
         EXPECT_FALSE(t.menuOpensOnLevelSelection()) << "the menu button leads to the main menu";
     }},
    {"GameStopped", [](LevelStartTest& t) { t.engine.time().timeScale = 0.0; },
     [](LevelStartTest& t) {
         float before = t.gs->timer;
         t.frames(60);
         EXPECT_NEAR(before - t.gs->timer, 1.0f, 0.05f) << "the countdown runs";
     }},
    {"BoardingWalk", [](auto&) { game::movePerson::isMove = true; },
     [](LevelStartTest& t) {
         t.cameras->nextCam();
         EXPECT_FLOAT_EQ(t.chaseDistance(), 6.0f) << "the camera button works";
     }},
    {"AlightingWalk", [](auto&) { game::dropMove::isBack = true; },
     [](LevelStartTest& t) {
         t.cameras->nextCam();
         EXPECT_FLOAT_EQ(t.chaseDistance(), 6.0f) << "the camera button works";
     }},
    // Only combined-stop walkers read this one, and each lowers it as it goes live, so the level
    // start's own lowering shows in the flag alone.
    {"CombinedWalk", [](auto&) { game::pickDrop::isPickDrop = true; },
     [](LevelStartTest&) { EXPECT_FALSE(game::pickDrop::isPickDrop); }},
    {"FailRaised", [](auto&) { GameStart::failBool = true; },
     [](LevelStartTest& t) {
         t.frames(200);
         EXPECT_FALSE(t.busHeld());
         EXPECT_FALSE(LevelManager::isFail);
         EXPECT_FALSE(t.failpanel->isLive());
     }},
    {"WinRaised", [](auto&) { GameStart::winBool = true; },
     [](LevelStartTest& t) {
         float before = t.gs->timer;
         t.frames(60);
         EXPECT_LT(t.gs->timer, before) << "the countdown runs";
         EXPECT_FALSE(t.winImg->isLive());
     }},
    {"TimeRanOut", [](auto&) { GameStart::timerPaused = true; },
     [](LevelStartTest& t) {
         t.frames(30);
         t.lm->pause();
         EXPECT_EQ(t.timerTxt->text, "09:59") << "the pause panel shows the time left";
     }},
    {"CompletePanelRequested", [](auto&) { LevelManager::isComplete = true; },
     [](LevelStartTest& t) {
         t.frames(2);
         EXPECT_FALSE(t.completePanel->isLive());
         EXPECT_FALSE(LevelManager::winBool);
     }},
    {"TrafficHeld", [](auto&) { game::movingCars::moveCarBool = true; },
     [](LevelStartTest& t) {
         glm::vec3 from = t.patrolCar->transform.position();
         t.frames(30);
         EXPECT_GT(glm::distance(t.patrolCar->transform.position(), from), 1.0f) << "the patrol drives";
     }},
    {"FiguresHeld", [](auto&) { game::stopPerson::isStop = true; },
     [](LevelStartTest& t) {
         t.frames(2);
         EXPECT_TRUE(t.walker->getComponent<engine::Animator>()->enabled) << "the figure walks";
     }},
    {"FailSoundRequested", [](auto&) { game::SoundControl::failAudioBool = true; },
     [](LevelStartTest& t) {
         t.frames(2);
         EXPECT_FALSE(t.failSource->isPlaying());
     }},
    // The menu shows it; a level plays without it, however it was reached.
    {"SmallBannerUp",
     [](auto&) {
         if (game::Ads_Manager::Instance) game::Ads_Manager::Instance->ShowSmallAdmobBanner();
     },
     [](LevelStartTest& t) {
         auto* small = t.fakes.ads.banner(game::AdPosition::Top);
         ASSERT_NE(small, nullptr);
         EXPECT_FALSE(small->onScreen());
     }},
};

struct Case {
    const Leftover* leftover;
    bool replay;  // left by this level and replayed, else left by an earlier level
};

class LevelStartResets : public LevelStartTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LevelStartResets, PutBackWhatAnEarlierAttemptLeft) {
    const Case& c = GetParam();
    prefs().setInt(game::keys::Coins, kStartCoins);
    if (c.replay) {
        makeStart();
        frames(30);
        c.leftover->leave(*this);
        lm->rePlay();
        frames(2);
    } else {
        c.leftover->leave(*this);
        makeStart();
    }
    ASSERT_NE(GameStart::instance, nullptr);
    c.leftover->check(*this);
}

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (const Leftover& l : kLeftovers)
        for (bool replay : {false, true}) out.push_back({&l, replay});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Flags, LevelStartResets, ::testing::ValuesIn(allCases()), [](const auto& i) {
    return std::string(i.param.leftover->name) + (i.param.replay ? "_Replay" : "_NewLevel");
});

// Both raised before the controller's step: the fail steps run first, then the win steps, and
// the countdown stands.
TEST_F(LevelStartTest, WinAndFailInOneFrameRunTheFailStepsFirst) {
    makeStart();
    frames(1);
    game::crash::carCrash = true;
    GameStart::failBool = true;
    GameStart::winBool = true;
    float left = gs->timer;
    frames(1);
    EXPECT_EQ(shownOrder, (std::vector<std::string>{"FailImg", "WinImg"}));
    EXPECT_TRUE(busHeld());
    EXPECT_EQ(gs->timer, left);
}

// Every frame of a crash fail repeats its steps; the fail sound is asked for once per level,
// also when time-up follows.
TEST_F(LevelStartTest, ACrashFailRequestsTheFailSoundOnce) {
    makeStart(false);
    frames(1);
    fakes.ads.ready[game::placements::rewardedVideo] = false;
    int requests = 0;
    auto count = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            // Taken as the sound controller would take it.
            if (game::SoundControl::failAudioBool) {
                ++requests;
                game::SoundControl::failAudioBool = false;
            }
        }
    };
    touch(car);
    count(4 * 60);
    EXPECT_TRUE(LevelManager::isFail);
    gs->timer = 0.5f;
    count(60);
    EXPECT_TRUE(GameStart::timerPaused);
    EXPECT_EQ(requests, 1);
}

}  // namespace

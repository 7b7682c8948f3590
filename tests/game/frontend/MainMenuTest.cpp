/*
 * Drives the main menu in a headless scene and checks what is shown, what is stored and which
 * links are opened. A test usually prepares stored keys or static flags, calls buildMenu to create
 * the scene and run its first frame, then calls menu handlers or scripts key presses and steps
 * frames. Stored keys, recorded events and opened links belong to the fixture and outlive a scene,
 * so a second buildMenu imitates a reload. The object pointers, in contrast, are refilled by each
 * build, and copies taken before it must not be used afterwards.
 */
#include "game/frontend/MainMenu.h"

#include "FrontendFixture.h"
#include "game/frontend/Outfit.h"
#include "game/frontend/ScriptManager.h"
#include "game/frontend/carSelection.h"
#include "game/play/LevelManager.h"
#include "engine/input/ScriptedInput.h"

namespace frontend_test {
namespace {

using game::MainMenu;
namespace keys = game::keys;
using Event = game::Analytics::Event;

// The members are public because one test forms pointers to them, such as &MainMenuTest::tilt. For
// a protected member of the base, C++ would refuse that form inside the derived test class.
class MainMenuTest : public FrontendFixture {
public:
    MainMenu* mm = nullptr;
    GameObject *mainGroup = nullptr, *garageGroup = nullptr, *levelGroup = nullptr;
    GameObject *loading = nullptr, *content = nullptr, *quit = nullptr, *notice = nullptr, *settings = nullptr;
    GameObject *tilt = nullptr, *wheel = nullptr, *btns = nullptr, *sound = nullptr, *muted = nullptr;
    GameObject *passenger = nullptr, *dropped = nullptr, *bus = nullptr;
    // The menu addresses these by position: 0 is the dialog, 1 the low and 2 the high follow-up, 3
    // the late element, 4 the button, 5 its image and 6 its label. Keep the push order in
    // buildMenu in step with the indices in the tests.
    std::vector<GameObject*> rate, stars;
    engine::UIText* coins = nullptr;

    engine::ScriptedInput& scripted() {
        auto in = std::make_unique<engine::ScriptedInput>();
        // The reference is taken before the move. Moving the pointer leaves the object where it
        // is, so the reference holds for as long as the engine keeps this backend.
        auto& ref = *in;
        engine.setInputBackend(std::move(in));
        return ref;
    }

    void buildMenu() {
        // The lists are filled by appending, so without clearing them a second build would leave
        // rate[0] and its neighbours pointing at objects of the previous scene.
        rate.clear();
        stars.clear();
        build(
            [this](Scene& s) {
                mainGroup = &obj(s, "MainGroup");
                garageGroup = &obj(s, "GarageGroup", false);
                levelGroup = &obj(s, "LevelGroup", false);
                auto& reg = obj(s, "Registry").addComponent<game::ScriptManager>();
                reg.Mainmenu = {mainGroup};
                reg.CarSelection = {garageGroup};
                reg.LevelSelection = {levelGroup};

                mm = &obj(s, "Menu").addComponent<MainMenu>();
                // The loading panel starts visible and the content hidden, both under the main
                // group, so hiding the group takes them off the screen without changing their own
                // flags.
                loading = &obj(s, "LoadingPanel", true, mainGroup);
                content = &obj(s, "MainContent", false, mainGroup);
                passenger = &obj(s, "Passenger", true, loading);
                dropped = &obj(s, "PassengerDrop", false, loading);
                bus = &obj(s, "Bus", true, loading);
                settings = &obj(s, "Settings", false);
                quit = &obj(s, "Quit", false);
                notice = &obj(s, "Notice", false);
                tilt = &widget(s, "Tilt", true, true, settings);
                wheel = &widget(s, "Wheel", true, true, settings);
                btns = &widget(s, "Btn", true, true, settings);
                sound = &widget(s, "Sound", true, true, settings);
                muted = &widget(s, "Mute", true, true, settings);
                // These four take indices 0 to 3, and all start hidden.
                for (const char* n : {"Dialog", "Low", "High", "Late"}) rate.push_back(&obj(s, n, false));
                GameObject& rateBtn = widget(s, "RateUs", true, false, content);
                rateBtn.addComponent<engine::UIButton>();
                rate.push_back(&rateBtn);
                rate.push_back(&widget(s, "RateUsImage", true, false, &rateBtn));
                GameObject& label = obj(s, "RateUsLabel", true, &rateBtn);
                label.addComponent<engine::UIText>();
                rate.push_back(&label);
                // The stars are children of the dialog, rate[0], which exists by now because the
                // loop above has run.
                for (int i = 0; i < 5; ++i) stars.push_back(&obj(s, "Star", false, rate[0]));
                GameObject& coinLabel = obj(s, "Coins", true, content);
                coins = &coinLabel.addComponent<engine::UIText>();

                // The fields are wired within the build callback, so they are in place before the
                // first frame runs below.
                mm->settingPanel = settings;
                mm->quitPanel = quit;
                mm->loadingPanel = loading;
                mm->mainmenu = content;
                mm->tiltBtn = tilt;
                mm->wheelbtn = wheel;
                mm->btnBtn = btns;
                mm->passenger = passenger;
                mm->passengerDrop = dropped;
                mm->bus = bus;
                mm->soundBtn = sound->getComponent<engine::UIImage>();
                mm->muteBtn = muted->getComponent<engine::UIImage>();
                mm->enoughCoinpannel = notice;
                mm->rateusObjs = rate;
                mm->filledStars = stars;
                mm->coinsTxt = coins;
            },
            "MainMenu");
        frames(1);
    }
    bool rateUsEnabled() const { return rate[4]->getComponent<engine::UIButton>()->interactable; }
    int starsShown() const {
        int n = 0;
        // Looks at each star's own flag, so lit stars are counted even while the dialog above them
        // is hidden.
        for (auto* s : stars) n += s->activeSelf();
        return n;
    }
};

TEST_F(MainMenuTest, FirstRunStoresOnlyButtonsModeAndTheStartMarkAndSendsGameStartOnce) {
    buildMenu();
    // Comparing the whole map, and not single keys, makes the test fail if the first start stores
    // anything more.
    EXPECT_EQ(prefs().values(), (std::map<std::string, std::int32_t>{{keys::Btn, 1}, {keys::startGamechck, 1}}));
    EXPECT_EQ(analytics.count(Event::GameStart), 1);
    EXPECT_TRUE(rateUsEnabled());
    EXPECT_TRUE(playing(btns));
    EXPECT_FALSE(playing(tilt));
    EXPECT_FALSE(playing(sound));  // no sound key yet: nothing is highlighted
    EXPECT_FALSE(playing(muted));

    // The recorded events are not cleared in between, so a count still at 1 means the second start
    // sent nothing; the start mark in the store has survived.
    buildMenu();  // the next menu start
    EXPECT_EQ(analytics.count(Event::GameStart), 1);
}

TEST_F(MainMenuTest, LoadingPhaseShowsItsPicturesOnSchedule) {
    buildMenu();  // frame 1 took no game time
    EXPECT_TRUE(MainMenu::loadingMain);
    // A frame is a sixtieth of a second and the first one took no time, so 179 more give 2.983 s
    // and the next reaches 3.0 s. Each change is checked on the frame before it and on the frame
    // itself, so a shift of a single frame fails.
    frames(179);  // 2.983 s
    EXPECT_TRUE(passenger->activeSelf());
    frames(1);  // 3.0 s
    EXPECT_FALSE(passenger->activeSelf());
    EXPECT_TRUE(bus->activeSelf());
    frames(137);  // 5.283 s
    EXPECT_FALSE(dropped->activeSelf());
    frames(1);  // 5.3 s
    EXPECT_TRUE(dropped->activeSelf());
    EXPECT_FALSE(bus->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(content->activeSelf());
    // In all 179 + 1 + 137 + 1 + 12 = 330 frames have passed, which is 5.5 s.
    frames(12);  // 5.5 s
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(content->activeSelf());
    // Another second shows that the finished phase does not start over or bring the panel back.
    frames(60);
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(MainMenuTest, LoadingPhaseIsSkippedAfterGarageBackOrLevelSelectionBack) {
    struct Case {
        bool garageBack, selectionBack;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.garageBack ? "garage back" : "level selection back");
        // Both flags are static, so they can be set before the menu exists and are read as it
        // starts.
        game::carSelection::active = c.garageBack;
        MainMenu::backMain = c.selectionBack;
        buildMenu();
        EXPECT_FALSE(MainMenu::loadingMain);
        // The menu has used up the flag, so the next menu start is not treated as a return.
        EXPECT_FALSE(MainMenu::backMain);
        frames(30);
        EXPECT_TRUE(passenger->activeSelf());  // the phase never ran
        if (c.garageBack) {
            EXPECT_TRUE(content->activeSelf());
            EXPECT_FALSE(loading->activeSelf());
        }
        // Reset by hand because a static outlives the scene and would leak into the next case and
        // into later tests.
        game::carSelection::active = false;
    }
}

TEST_F(MainMenuTest, CoinLabelFollowsTheStoreEveryFrame) {
    buildMenu();
    EXPECT_EQ(coins->text, "0");
    // Written behind the menu's back, without calling any of its methods, so only its per-frame
    // refresh can bring the new number to the label.
    prefs().setInt(keys::Coins, 740);
    frames(1);
    EXPECT_EQ(coins->text, "740");
}

TEST_F(MainMenuTest, StartHighlightsFollowTheStoredModeAndSound) {
    setKeys({{keys::Tilt, 1}, {keys::SoundOff, 1}});
    buildMenu();
    // The start sets this key to 1 even though tilt is stored, so two modes hold a 1 here and the
    // highlight has to prefer tilt.
    EXPECT_EQ(key(keys::Btn), 1);
    EXPECT_TRUE(playing(tilt));
    EXPECT_FALSE(playing(btns));
    EXPECT_FALSE(playing(wheel));
    // The stored mute takes effect at the start, before any button is pressed.
    EXPECT_TRUE(engine.audio().paused());
    EXPECT_TRUE(playing(muted));
    EXPECT_FALSE(playing(sound));

    mm->soundOn();
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_EQ(key(keys::SoundOn), 1);
    EXPECT_EQ(key(keys::SoundOff), 0);
    EXPECT_TRUE(playing(sound));
    EXPECT_FALSE(playing(muted));
}

TEST_F(MainMenuTest, OpeningSettingsTheFirstTimeStoresSoundOnAndMarksTheFirstModeThatHoldsOne) {
    struct Case {
        int tilt, wheel;  // "Btn" is always 1 after a menu start
        const char* expected;
    };
    // Since the buttons key is 1 in each case, the order of checking decides: tilt first, then
    // buttons, then wheel. In the second case both buttons and wheel hold 1, and buttons wins.
    for (Case c : {Case{1, 0, "Tilt"}, Case{0, 1, "Btn"}, Case{0, 0, "Btn"}}) {
        SCOPED_TRACE(c.expected);
        prefs().setInt(keys::Tilt, c.tilt);
        prefs().setInt(keys::Wheel, c.wheel);
        // With both sound keys at zero again, opening the settings counts as the first time for
        // each case, although the previous case stored sound on.
        prefs().setInt(keys::SoundOn, 0);
        prefs().setInt(keys::SoundOff, 0);
        buildMenu();
        mm->openSetting();
        EXPECT_TRUE(settings->activeSelf());
        EXPECT_EQ(key(keys::SoundOn), 1);
        EXPECT_EQ(key(keys::SoundOff), 0);
        EXPECT_TRUE(playing(sound));
        for (GameObject* g : {tilt, btns, wheel}) {
            // Matches on the object names given in buildMenu, so renaming a widget there means
            // changing the expected names here.
            bool current = g->name == c.expected;
            EXPECT_EQ(playing(g), current) << g->name;
            // Opening the panel leaves the other buttons plain white, whereas pressing a mode
            // button gives them the kNotChosen colour, as the next test checks.
            EXPECT_EQ(colorOf(g), current ? game::kChosen : glm::vec4(1.0f)) << g->name;
        }
    }
}

TEST_F(MainMenuTest, ControlButtonsStoreOneTripleAndMarkTheirButton) {
    buildMenu();
    struct Case {
        void (MainMenu::*handler)();
        int tiltKey, btnKey, wheelKey;
        // A pointer to member and not an object pointer, so the case names the field and the
        // object is looked up through the fixture when the case runs.
        GameObject* MainMenuTest::*current;
    };
    for (Case c :
         {Case{&MainMenu::tilt, 1, 0, 0, &MainMenuTest::tilt}, Case{&MainMenu::btn, 0, 1, 0, &MainMenuTest::btns},
          Case{&MainMenu::wheel, 0, 0, 1, &MainMenuTest::wheel}}) {
        GameObject* cur = this->*c.current;
        SCOPED_TRACE(cur->name);
        (mm->*c.handler)();
        // All three keys are checked after each press, because a handler must clear the other two
        // modes as well as set its own.
        EXPECT_EQ(key(keys::Tilt), c.tiltKey);
        EXPECT_EQ(key(keys::Btn), c.btnKey);
        EXPECT_EQ(key(keys::Wheel), c.wheelKey);
        for (GameObject* g : {tilt, btns, wheel}) {
            EXPECT_EQ(playing(g), g == cur) << g->name;
            EXPECT_EQ(colorOf(g), g == cur ? game::kChosen : game::kNotChosen) << g->name;
        }
    }
    // A reload after choosing the wheel: "Btn" is 1 again and comes first in the settings order.
    buildMenu();
    EXPECT_EQ(key(keys::Wheel), 1);
    EXPECT_EQ(key(keys::Btn), 1);
    mm->openSetting();
    EXPECT_TRUE(playing(btns));
    EXPECT_FALSE(playing(wheel));
}

TEST_F(MainMenuTest, MuteStoresSoundOffAndPausesAllAudio) {
    buildMenu();
    mm->mute();
    EXPECT_TRUE(engine.audio().paused());
    EXPECT_EQ(key(keys::SoundOff), 1);
    EXPECT_EQ(key(keys::SoundOn), 0);
    EXPECT_TRUE(playing(muted));
    EXPECT_FALSE(playing(sound));
}

// The back key as a finger presses it: down for several frames, then up.
void pressBack(engine::Engine& e, engine::ScriptedInput& in, int heldFrames = 6) {
    // Events are scheduled from the current frame. With the default of 6, the key goes down on
    // frame f + 1 and up on f + 7, and running 7 frames includes the release, so the next press
    // starts with the key up.
    auto f = e.time().frameCount;
    in.add(f + 1, "down", {"Escape"});
    in.add(f + 1 + static_cast<std::uint64_t>(heldFrames), "up", {"Escape"});
    e.runFrames(heldFrames + 1);
}

TEST_F(MainMenuTest, BackKeyOpensTheQuitDialogOnlyWithANetwork) {
    auto& in = scripted();
    buildMenu();
    pressBack(engine, in);
    // Still offline, so the press is ignored.
    EXPECT_FALSE(quit->activeSelf());
    online = true;
    // Holding for 40 frames checks that a long press ends with the dialog open and does not toggle
    // it shut again.
    pressBack(engine, in, 40);
    EXPECT_TRUE(quit->activeSelf());
    mm->quitNo();
    frames(1);
    EXPECT_FALSE(quit->activeSelf()) << "a held key opens the dialog once, on its press";
    // Six seconds carry the menu past the end of its loading phase at 5.5 s, so the key is tried
    // both during and after it.
    seconds(6.0);  // after the loading phase too
    pressBack(engine, in);
    EXPECT_TRUE(quit->activeSelf());
    mm->quitYes();
    EXPECT_TRUE(engine.quitRequested());
}

// A back press begun over a panel or an advert is theirs: it never also opens the quit dialog.
TEST_F(MainMenuTest, BackPressBegunOverAPanelLeavesTheQuitDialogShut) {
    auto& in = scripted();
    buildMenu();
    // With a network present, a dialog that stays shut can only be due to where the press began.
    online = true;
    // The quit dialog itself is one of the cases: a press that closes it must not open it again.
    for (GameObject* over : {settings, quit}) {
        over->setActive(true);
        in.add(engine.time().frameCount + 1, "down", {"Escape"});
        frames(1);
        over->setActive(false);  // the scene's back handler closed it
        // The key is still down while the panel is already gone, which is when a menu that looked
        // only at the current state would open the dialog.
        frames(5);
        in.add(engine.time().frameCount + 1, "up", {"Escape"});
        frames(1);
        EXPECT_FALSE(quit->activeSelf()) << over->name;
    }
    // The hold is a counter, so it is raised and lowered by the same amount and not simply set.
    engine.time().holds += 1;  // a full-screen advert
    pressBack(engine, in);
    EXPECT_FALSE(quit->activeSelf()) << "under an advert";
    engine.time().holds -= 1;
    pressBack(engine, in);
    EXPECT_TRUE(quit->activeSelf()) << "a fresh press on the menu is the menu's";
}

TEST_F(MainMenuTest, LinksOpenOnlineAndFlashTheNoticeOffline) {
    buildMenu();
    mm->privacyPolicy();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(notice->activeSelf());  // the notice waits 0.001 s: never in the tapping frame
    frames(1);
    EXPECT_TRUE(notice->activeSelf());
    // The notice hides itself again within half a second.
    seconds(0.5);
    EXPECT_FALSE(notice->activeSelf());

    online = true;
    mm->privacyPolicy();
    mm->moreGames();
    // The exact list also shows that the offline tap was dropped and not queued for later, since
    // it would appear as a third entry.
    EXPECT_EQ(opened, (std::vector<std::string>{game::settings().privacyPolicyLink, game::settings().moreGamesLink}));
}

TEST_F(MainMenuTest, StarsOnlyAddAndPickTheFollowUpByRating) {
    buildMenu();
    mm->rateUs();
    EXPECT_TRUE(rate[0]->activeSelf());
    mm->AllBtnPress("fivestar");
    // Five stars light up and the high follow-up, rate[2], appears.
    EXPECT_EQ(starsShown(), 5);
    EXPECT_TRUE(rate[2]->activeSelf());
    EXPECT_FALSE(rate[1]->activeSelf());
    mm->AllBtnPress("twostar");
    // A lower rating afterwards does not take stars away, so five stay lit, and the low follow-up
    // joins the high one, which stays visible.
    EXPECT_EQ(starsShown(), 5);
    EXPECT_TRUE(rate[1]->activeSelf());
    EXPECT_TRUE(rate[2]->activeSelf());
    mm->AllBtnPress("nonsense");
    // An unknown button name leaves the stars as they are.
    EXPECT_EQ(starsShown(), 5);
}

TEST_F(MainMenuTest, RateUsAnswersDisableTheButtonAndCloseForgetsIt) {
    struct Case {
        const char* answer;
        int interactAfter;
        bool enabledAfter, opensStore;
    };
    for (Case c :
         {Case{"ratelink", 1, false, true}, Case{"nothanks", 1, false, false}, Case{"close", 0, true, false}}) {
        SCOPED_TRACE(c.answer);
        // The answer is kept in the store, so without this reset the first case would leave the
        // button disabled for the others.
        prefs().setInt(keys::interact, 0);
        opened.clear();
        buildMenu();
        mm->rateUs();
        mm->AllBtnPress("threestar");
        mm->AllBtnPress(c.answer);
        EXPECT_EQ(key(keys::interact), c.interactAfter);
        EXPECT_EQ(rateUsEnabled(), c.enabledAfter);
        // Compares two truth values, so it fails both when a disabled button is not grey and when
        // an enabled one is.
        EXPECT_EQ(colorOf(rate[5]) == game::kGrey, !c.enabledAfter);
        EXPECT_EQ(rate[6]->getComponent<engine::UIText>()->color == game::kGrey, !c.enabledAfter);
        EXPECT_EQ(opened.size(), c.opensStore ? 1u : 0u);
        EXPECT_FALSE(rate[0]->activeSelf());
        // Closing puts out the three stars lit above, so the dialog opens empty the next time.
        EXPECT_EQ(starsShown(), 0);
        // Waits beyond the 3 s at which the late element would have appeared had the routine gone
        // on after the dialog closed.
        seconds(3.5);  // the 3 s routine was stopped
        EXPECT_FALSE(rate[3]->activeSelf());

        buildMenu();  // the answer outlives the scene
        EXPECT_EQ(rateUsEnabled(), c.enabledAfter);
    }
}

TEST_F(MainMenuTest, RateUsDialogShowsItsLateElementAfterThreeSeconds) {
    buildMenu();
    mm->rateUs();
    seconds(2.9);
    EXPECT_FALSE(rate[3]->activeSelf());
    // Now at 3.1 s, so the 3 s mark lies between the two checks.
    seconds(0.2);
    EXPECT_TRUE(rate[3]->activeSelf());
}

TEST_F(MainMenuTest, PlayOpensTheGarageAndNextPressOpensTheLevelSelection) {
    buildMenu();
    mm->play();
    EXPECT_FALSE(mainGroup->activeSelf());
    EXPECT_TRUE(garageGroup->activeSelf());

    // The flag is static and set before the build, so the menu finds it at its start and goes to
    // the level selection without any button press.
    game::LevelManager::nextPress = true;
    buildMenu();
    EXPECT_FALSE(mainGroup->activeSelf());
    EXPECT_FALSE(garageGroup->activeSelf());
    EXPECT_TRUE(levelGroup->activeSelf());
}

}  // namespace
}  // namespace frontend_test

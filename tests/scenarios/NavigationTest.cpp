// Every screen played with keys alone: arrows reach each button a finger could, Enter presses
// the focused one, Escape goes back.
#include "scenarios/Scenario.h"

#include <cmath>
#include <deque>
#include <map>
#include <fstream>

#include "engine/audio/Audio.h"
#include "game/play/LevelManager.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/play/Replay.h"
#include "game/shared/SavedKeys.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/vehicle/VehicleController.h"

namespace scenario {
namespace {

using engine::Key;

// The focus lives in the engine's UI, not here, so each helper starts from wherever the last one
// left it. focusOn plans a route with the UI's own neighbour rule, then walks it with real key
// presses and compares after each. enterOn, unreached and expectAllReached are built on it, so a
// test written with them also checks that the plan and the live focus agree.
class Navigation : public Scenario {
protected:
    engine::UIButton* focused() { return engine.ui().focused(); }
    // Empty when nothing has the focus, so a failure message can print it without a null check.
    std::string focusName() { return focused() ? focused()->gameObject().name : ""; }
    static glm::vec2 centre(engine::UIButton* b) {
        return b->gameObject().getComponent<engine::RectTransform>()->rect().center();
    }

    // Moves the focus to `target` by arrows alone: the shortest run of presses the UI model
    // says gets there, each press checked to land where it should.
    bool focusOn(engine::UIButton* target) {
        if (!focused()) press(Key::Down);  // the first press only shows the focus
        // Still no focus after an arrow: there is no start to search from.
        if (!focused()) return false;
        engine.ui().collect(engine.scene());
        // A copy, so the search runs on one fixed set of buttons.
        const auto among = engine.ui().focusable();
        struct Dir {
            Key key;
            glm::vec2 d;
        };
        // Canvas y grows downwards, so Up is -1. The search stores an index into this table, which
        // later picks the key to press.
        const Dir dirs[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};
        // Serves as both the visited set and the way back: each button maps to the one it was
        // reached from and the direction taken. The start has a null predecessor, which ends the
        // walk back. If the target already has the focus, the search and the path are empty and
        // the result is true.
        std::map<engine::UIButton*, std::pair<engine::UIButton*, int>> cameFrom{{focused(), {nullptr, -1}}};
        std::deque<engine::UIButton*> todo{focused()};
        while (!todo.empty() && !cameFrom.count(target)) {
            engine::UIButton* at = todo.front();
            todo.pop_front();
            for (int i = 0; i < 4; ++i)
                if (auto* next = engine::UISystem::neighbour(among, at, dirs[i].d); !cameFrom.count(next)) {
                    // A button already in the map is not queued again, so arrows that lead back to
                    // an earlier button cannot keep the search going. First come is also shortest,
                    // since the queue is worked in order.
                    cameFrom[next] = {at, i};
                    todo.push_back(next);
                }
        }
        if (!cameFrom.count(target)) return false;
        std::vector<std::pair<int, engine::UIButton*>> path;
        // Walks back from the target and inserts at the front, which gives the order of pressing.
        // If Right leads from A to B and Down from B to C, the walk from C puts in {3, C}, then
        // {1, B} before it: press Right, expect B, press Down, expect C.
        for (engine::UIButton* b = target; cameFrom[b].first; b = cameFrom[b].first)
            path.insert(path.begin(), {cameFrom[b].second, b});
        for (auto [dir, want] : path) {
            press(dirs[dir].key);
            // Stops at the first press that lands elsewhere; the rest of the path would start from
            // the wrong button.
            if (focused() != want) return false;
        }
        return focused() == target;
    }
    bool focusOn(const std::string& name) {
        engine::GameObject* g = live(name);
        auto* b = g ? g->getComponent<engine::UIButton>() : nullptr;
        EXPECT_NE(b, nullptr) << "no live button " << name;
        // The EXPECT above does not stop the function, so null has to be caught here too.
        return b && focusOn(b);
    }
    // Enter on the named button, reached by arrows.
    void enterOn(const std::string& name) {
        // A failed ASSERT leaves this helper but not the test that called it. Enter is then not
        // pressed and the test runs on, so a test that needs the new screen has to assert it after
        // the call.
        ASSERT_TRUE(focusOn(name)) << name << " not reached; focus on " << focusName();
        press(Key::Enter);
    }
    // The buttons a tap could reach on this screen that arrows do not.
    std::vector<std::string> unreached() {
        engine.ui().collect(engine.scene());
        std::vector<std::string> out;
        for (engine::UIButton* b : engine.ui().focusable())
            if (!focusOn(b)) out.push_back(b->gameObject().name);
        return out;
    }
    // Walks the focus over the whole screen and leaves it where the last walk ended, so a check of
    // the first focus has to come before this call. All the missed names go into one message.
    void expectAllReached(const char* screen) {
        auto missed = unreached();
        std::string names;
        for (auto& n : missed) names += " " + n;
        EXPECT_TRUE(missed.empty()) << screen << ": arrows never reach" << names;
    }
    // The back key closes a full-screen advert, as a phone's does.
    void closeAdvertByKeys() {
        auto advertUp = [this] { return shown("AdvertClose") || shown("AdvertSkip"); };
        // Without an advert no key may be sent: Escape would act on the screen behind, opening the
        // quit dialog on the main menu or resuming a paused level.
        if (!advertUp()) return;
        press(Key::Escape);
        EXPECT_FALSE(advertUp()) << "the back key leaves the advert up";
    }
};

TEST_F(Navigation, MenuScreensByArrowsEnterAndEscapeAlone) {
    openMainMenu();
    seconds(7);
    closeAdvertByKeys();
    frames(2);
    expectAllReached("main menu");

    enterOn("SettingsButton");
    ASSERT_TRUE(shown("SettingsPanel"));
    expectAllReached("settings");
    enterOn("MusicVolumeDown");
    EXPECT_FLOAT_EQ(engine.audio().channelVolume(engine::AudioSystem::Channel::Music), 0.9f)
        << "the music channel follows the setting at once";
    enterOn("UnitsButton");
    EXPECT_EQ(live("UnitsButton")->getComponentInChildren<engine::UIText>()->text, "Speed: mph");
    enterOn("GhostButton");
    // Off is stored as 2, while a key never written reads as 0, so this tells a choice made from
    // no choice at all.
    EXPECT_EQ(engine.prefs().getInt(game::keys::Ghost), 2) << "Enter on the ghost toggle turns it off";
    press(Key::Escape);
    EXPECT_FALSE(shown("SettingsPanel"));
    EXPECT_FALSE(shown("QuitPanel")) << "the settings' back key is theirs, not the quit dialog's";

    enterOn("RateUsButton");
    seconds(4);  // its close button comes late
    expectAllReached("rate us");
    press(Key::Escape);
    EXPECT_FALSE(shown("RateUsDialog"));

    // The main menu's own back key: online, the quit dialog, which it keeps open while held.
    press(Key::Escape);
    ASSERT_TRUE(shown("QuitPanel"));
    expectAllReached("quit");
    enterOn("QuitNo");
    EXPECT_FALSE(shown("QuitPanel"));

    enterOn("PlayButton");
    seconds(1);
    ASSERT_TRUE(shown("GarageBack"));
    expectAllReached("garage");
    enterOn("PaintAndTyres");
    ASSERT_TRUE(shown("ShopDone"));
    expectAllReached("shop");
    press(Key::Escape);
    EXPECT_FALSE(shown("ShopDone"));
    EXPECT_TRUE(shown("GarageBack"));
    press(Key::Escape);
    EXPECT_TRUE(shown("PlayButton")) << "back from the garage to the main menu";
    // One press goes back one screen. The menu that appears must not take the same press as its
    // own and ask about quitting.
    EXPECT_FALSE(shown("QuitPanel"));

    enterOn("PlayButton");
    seconds(1);
    enterOn("SelectBus");
    seconds(1);
    ASSERT_TRUE(shown("LevelsBack"));
    expectAllReached("level selection");
    for (engine::UIButton* b : engine.ui().focusable())
        EXPECT_NE(b->gameObject().name, "LevelButton2") << "a locked level, like a tap, takes no focus";
    // The loop above would also pass if the button were missing altogether; this shows that it is
    // there and merely left out of the focus.
    EXPECT_TRUE(shown("LevelButton2"));
    press(Key::Escape);
    EXPECT_TRUE(shown("GarageBack")) << "back from the levels to the garage";
}

TEST_F(Navigation, MainMenuBackKeyDoesNothingOffline) {
    // The old services go first. The assignment below builds the new ones before it replaces the
    // old value, so otherwise both sets would exist at once.
    services.reset();
    std::filesystem::path settings = dataDir / "offline.toml";
    {
        std::ifstream online(dataDir / "settings.toml");
        std::ofstream out(settings);
        // Copies the settings line by line and replaces a line that starts with "network =". The
        // enclosing block closes both streams, so the new file is fully written before the
        // services are given its path.
        for (std::string line; std::getline(online, line);)
            out << (line.rfind("network =", 0) == 0 ? "network = \"offline\"" : line) << '\n';
    }
    services = game::installServices(
        engine, {.settingsFile = settings, .dataDir = dataDir, .adverts = game::AdvertKind::Desktop});
    openMainMenu();
    seconds(7);
    closeAdvert();
    press(Key::Escape);
    EXPECT_FALSE(shown("QuitPanel"));
    EXPECT_TRUE(shown("PlayButton"));
}

TEST_F(Navigation, LevelPanelsByKeysWhileArrowsStillSteerTheBus) {
    // Chosen before the level starts; the camera's distance is measured against this 1.5 once the
    // bus is driving.
    game::chooseChaseDistance(engine.prefs(), 1.5f);
    startLevel({.level = 1, .mode = 4, .autopilot = false});
    frames(2);
    ASSERT_TRUE(shown("ModeInstructionCloseBtn"));
    expectAllReached("weather instructions");
    press(Key::Escape);
    ASSERT_TRUE(shown("TutorialCloseBtn"));
    press(Key::Escape);
    EXPECT_FALSE(shown("TutorialCloseBtn"));
    ASSERT_TRUE(runUntil([this] { return !shown("LoadingPanel"); }, 10));

    // Driving: the arrows are the bus's, and no focus ring shows on the HUD.
    auto* vc = engine.scene().findFirst<game::VehicleController>();
    ASSERT_NE(vc, nullptr);
    // Sent as separate down and up events, because the key has to stay down for the 20 frames in
    // which the steering is read.
    input->add(engine.time().frameCount + 1, "down", {"Left"});
    frames(20);
    EXPECT_LT(vc->steerInput, 0.0f);
    input->add(engine.time().frameCount + 1, "up", {"Left"});
    frames(2);
    EXPECT_EQ(focused(), nullptr);
    auto* chase = engine.scene().findFirst<game::ChaseCamera>();
    ASSERT_NE(chase, nullptr);
    glm::vec3 gap = chase->gameObject().transform.position() - chase->target->transform.position();
    // Guards the index below. A negative index turns into a huge unsigned number in the cast, so
    // it fails here as well.
    ASSERT_GT(chase->framings.size(), std::size_t(chase->framed));
    float framed = chase->distance * chase->framings[std::size_t(chase->framed)].distance;
    // Distance over the ground, with height left out. With a base distance of 10 and a framing
    // factor of 1.2, framed is 12 and the camera should be 18 behind, within 0.5.
    EXPECT_NEAR(glm::length(glm::vec2(gap.x, gap.z)), 1.5f * framed, 0.5f)
        << "the camera rides half as far again behind the bus";

    press(Key::Escape);
    closeAdvertByKeys();
    ASSERT_TRUE(shown("ResumeBtn"));
    // The first arrow shows the focus without moving it, so the name read next is the panel's own
    // choice.
    hold(Key::Down);
    EXPECT_EQ(focusName(), "ResumeBtn") << "the pause panel's first focus";
    expectAllReached("pause");
    press(Key::Escape);
    EXPECT_FALSE(shown("ResumeBtn")) << "the back key resumes";

    // The last press resumed the level, so it is paused again to leave by the menu button.
    press(Key::Escape);
    closeAdvertByKeys();
    enterOn("PauseMenuBtn");
    seconds(1);
    EXPECT_EQ(engine.scene().name(), "MainMenu");
}

TEST_F(Navigation, FailAndCompletePanelsGoBackToTheMenu) {
    // With no autopilot and no keys the bus is not driven, and the level is left to fail. The
    // second start of level 11 below has the autopilot and is won.
    startLevel({.level = 11, .autopilot = false});
    ASSERT_TRUE(runUntil([this] { return shown("FailPanel"); }, 120));
    closeAdvertByKeys();
    hold(Key::Down);
    EXPECT_EQ(focusName(), "FailReplayBtn") << "the fail panel's first focus";
    expectAllReached("fail");
    press(Key::Escape);
    seconds(1);
    EXPECT_EQ(engine.scene().name(), "MainMenu");

    startLevel({.level = 11});
    ASSERT_TRUE(runUntil([this] { return shown("CompletePanel"); }, 200));
    if (shown("AdvertLearnMore")) {
        hold(Key::Down);
        EXPECT_NE(focusName(), "AdvertLearnMore") << "an advert's link out is never the first focus";
    }
    closeAdvertByKeys();
    hold(Key::Down);
    EXPECT_EQ(focusName(), "NextBtn") << "the complete panel's first focus, the advert gone";
    expectAllReached("complete");
    press(Key::Escape);
    seconds(1);
    EXPECT_EQ(engine.scene().name(), "MainMenu");
}

TEST_F(Navigation, WatchReplayByKeysAndTheBackKeyReturnsToThePanel) {
    startLevel({.level = 11, .autopilot = false});
    ASSERT_TRUE(runUntil([this] { return shown("FailPanel"); }, 120));
    closeAdvertByKeys();
    enterOn("FailWatchBtn");
    frames(2);
    ASSERT_TRUE(game::LevelReplay::replaying());
    EXPECT_EQ(focused(), nullptr) << "the replay's keys are its own; no ring shows on the HUD";
    seconds(2);
    press(Key::Escape);
    frames(2);
    EXPECT_FALSE(game::LevelReplay::replaying());
    ASSERT_TRUE(shown("FailPanel"));
    hold(Key::Down);
    expectAllReached("fail, after its replay");
}

// ---- keys held as long as a finger holds them ----

TEST_F(Navigation, BackKeyOpensTheQuitDialogAndTheNextPressClosesIt) {
    openMainMenu();
    seconds(7);
    closeAdvertByKeys();
    frames(2);
    // A short press and a long one must each count once. If a held key kept toggling the dialog,
    // the 40-frame press could leave it in the wrong state. Each round ends with the dialog
    // closed, as the next one needs.
    for (int heldFor : {Scenario::kPressFrames, 40}) {
        hold(Key::Escape, heldFor);
        ASSERT_TRUE(shown("QuitPanel")) << "a press of " << heldFor << " frames";
        hold(Key::Escape, heldFor);
        EXPECT_FALSE(shown("QuitPanel")) << "a press of " << heldFor << " frames leaves the dialog up";
        EXPECT_TRUE(shown("PlayButton"));
    }
}

TEST_F(Navigation, BackPressThatClosesTheMenusAdvertOpensNothingBehindIt) {
    auto advertUp = [this] { return shown("AdvertClose") || shown("AdvertSkip"); };
    for (int visit = 1; visit <= 3; ++visit) {
        openMainMenu();
        // A visit without an advert has nothing to check, so it is passed over rather than failed.
        if (!runUntil(advertUp, 8)) continue;
        hold(Key::Escape);
        EXPECT_FALSE(advertUp()) << "visit " << visit;
        EXPECT_FALSE(shown("QuitPanel")) << "visit " << visit << ": the advert's back press opened the quit dialog";
        seconds(7);
    }
}

TEST_F(Navigation, BackKeyOnHowToDriveClosesItAndStaysInTheLevel) {
    startLevel({.level = 1, .autopilot = false});
    frames(2);
    ASSERT_TRUE(shown("TutorialCloseBtn"));
    hold(Key::Escape);
    EXPECT_FALSE(shown("TutorialPanel"));
    // Time for a late effect of the same press to show: it must neither pause the level nor leave
    // it.
    seconds(6);
    EXPECT_EQ(engine.scene().name(), "Level1");
    EXPECT_FALSE(shown("PausePanel"));
    EXPECT_FALSE(shown("LoadingPanel")) << "the level plays once its loading time is up";
}

TEST_F(Navigation, FirstFocusGoesToTheScreensMainActionNeverToAnOutsideLink) {
    // The menu's interstitial is ready from the second visit on.
    openMainMenu();
    seconds(7);
    closeAdvert();
    openMainMenu();
    auto advertUp = [this] { return shown("AdvertClose") || shown("AdvertSkip"); };
    ASSERT_TRUE(runUntil(advertUp, 8));
    ASSERT_TRUE(shown("AdvertLearnMore"));
    hold(Key::Down);
    EXPECT_NE(focusName(), "AdvertLearnMore");
    EXPECT_TRUE(focusName() == "AdvertClose" || focusName() == "AdvertSkip") << focusName();
    // The ring stays shown and moves on with each screen, to its main action.
    hold(Key::Escape);
    seconds(7);
    EXPECT_EQ(focusName(), "PlayButton") << "main menu";
    // No arrows here: each Enter presses the button that the check before it found focused, so a
    // wrong first focus would also lead to the wrong screen.
    for (const char* main : {"SelectBus", "LevelButton1"}) {
        hold(Key::Enter);
        seconds(1);
        EXPECT_EQ(focusName(), main);
    }
    hold(Key::Escape);
    hold(Key::Escape);
    EXPECT_EQ(focusName(), "PlayButton") << "back on the main menu";
    // Quit asks; its safe answer is the default.
    hold(Key::Escape);
    ASSERT_TRUE(shown("QuitPanel"));
    EXPECT_EQ(focusName(), "QuitNo");
}

// The grid's first stop is the level the player comes to play, open and not yet done.
TEST_F(Navigation, LevelGridFocusStartsOnTheNextLevelToPlay) {
    // The first pair is spelled out to give the list its type; the others take it. The counts rise
    // because the saved wins of one round stay for the next.
    for (auto [completed, main] : {std::pair{0, "LevelButton1"}, {1, "LevelButton2"}, {3, "LevelButton4"}}) {
        // Grid slots alternate between two runs of saved levels: odd slots are Level1, Level2 and
        // on, even slots Level11, Level12 and on. Three completed slots therefore set Level1,
        // Level11 and Level2, and the fourth button is next.
        for (int slot = 1; slot <= completed; ++slot)
            engine.prefs().setInt("Level" + std::to_string(slot % 2 ? (slot + 1) / 2 : 10 + slot / 2), 1);
        openMainMenu();
        seconds(7);
        if (closeAdvert()) seconds(7);  // the advert held the loading phase
        // Taps lead to the grid, so the Down below is the first arrow pressed in this round.
        ASSERT_TRUE(tap("PlayButton"));
        seconds(1);
        ASSERT_TRUE(tap("SelectBus"));
        seconds(1);
        hold(Key::Down);
        EXPECT_EQ(focusName(), main) << completed << " completed";
    }
}

// A refused purchase's notice goes with the screen it was about, however soon that is left.
TEST_F(Navigation, NotEnoughCoinsGoesWithTheGarageAndTheShop) {
    openMainMenu();
    seconds(7);
    if (closeAdvert()) seconds(7);
    ASSERT_TRUE(tap("PlayButton"));
    seconds(1);
    ASSERT_TRUE(tap("NextBus"));
    ASSERT_TRUE(tap("BuyBus"));  // no coins
    frames(2);
    ASSERT_TRUE(shown("NotEnoughCoins"));
    ASSERT_TRUE(tap("GarageBack"));
    seconds(1);
    ASSERT_TRUE(tap("PlayButton"));
    seconds(1);
    EXPECT_FALSE(shown("NotEnoughCoins")) << "back in the garage";

    // Undoes the NextBus above, so the shop opens for the bus the garage first showed.
    ASSERT_TRUE(tap("PreviousBus"));
    ASSERT_TRUE(tap("PaintAndTyres"));
    std::vector<engine::GameObject*> paints;
    // The paint buttons share one name, so a tap by name could not pick the second. The pointers
    // are borrowed from the scene, and the count is asserted before one is indexed.
    for (const auto& o : engine.scene().objects())
        if (o->isLive() && o->name == "PaintButton") paints.push_back(o.get());
    ASSERT_EQ(paints.size(), 3u);
    ASSERT_TRUE(tap(paints[1]));  // a scheme that costs coins
    frames(2);
    ASSERT_TRUE(shown("NotEnoughCoins"));
    ASSERT_TRUE(tap("ShopDone"));
    EXPECT_FALSE(shown("NotEnoughCoins")) << "the shop closed";
    seconds(1);
    // Asked again a second later, in case the notice comes back after the shop has closed.
    EXPECT_FALSE(shown("NotEnoughCoins"));
}

}  // namespace
}  // namespace scenario

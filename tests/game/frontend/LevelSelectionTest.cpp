/*
 * Checks the level menu and then, in a level scene, the weather set-up that follows from the
 * choice. LevelSelectionTest writes progress and mode keys, builds the menu, runs a frame so
 * start-up reads them, and calls handlers such as selectLevel; ModeSelectTest does the same for
 * ModeSelect. The store's mode key and the statics level, mode and modeIndex carry the choice
 * between scenes and survive a rebuild, so tests set them before they depend on them. Level scenes
 * are not registered here, so a scene request is inspected and then dropped by loading "Test".
 */
#include "game/frontend/LevelSelection.h"

#include "FrontendFixture.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/ModeSelect.h"
#include "game/frontend/ScriptManager.h"
#include "game/play/SoundControl.h"

namespace frontend_test {
namespace {

using game::LevelSelection;
namespace keys = game::keys;
using Event = game::Analytics::Event;

class LevelSelectionTest : public FrontendFixture {
public:
    LevelSelection* ls = nullptr;
    GameObject *garageGroup = nullptr, *levelGroup = nullptr, *loading = nullptr, *instruction = nullptr,
               *passenger = nullptr, *dropped = nullptr, *busImg = nullptr;
    // Sized so that the button number is the index. Entries 0 and 1 stay null, as the first button
    // has no lock.
    GameObject* locks[21]{};  // by button number 2 … 20

    void buildSelection() {
        build([this](Scene& s) {
            garageGroup = &obj(s, "GarageGroup", false);
            levelGroup = &obj(s, "LevelGroup");
            auto& reg = obj(s, "Registry").addComponent<game::ScriptManager>();
            reg.CarSelection = {garageGroup};
            reg.LevelSelection = {levelGroup};
            ls = &obj(s, "Selection", true, levelGroup).addComponent<LevelSelection>();
            // Each row of the unlock table points to a lock field of the component, which gets an
            // object of its own here.
            for (const auto& u : LevelSelection::kUnlocks) {
                GameObject* lock = &obj(s, "Lock", true, levelGroup);
                ls->*u.lock = lock;
            }
            // Listed by field name rather than in table order, so a table row that points to the
            // wrong lock shows up as the wrong button number.
            GameObject* const all[] = {ls->lock2,  ls->lock3,  ls->lock4,  ls->lock5,  ls->lock6,
                                       ls->lock7,  ls->lock8,  ls->lock9,  ls->lock10, ls->lock11,
                                       ls->lock12, ls->lock13, ls->lock14, ls->lock15, ls->lock16,
                                       ls->lock17, ls->lock18, ls->lock19, ls->lock20};
            for (int b = 2; b <= 20; ++b) locks[b] = all[b - 2];
            loading = ls->loadingPanel = &obj(s, "Loading", false, levelGroup);
            instruction = ls->instructionPanel = &obj(s, "Instruction", false, levelGroup);
            passenger = ls->passenger = &obj(s, "Passenger", true, loading);
            dropped = ls->passengerDrop = &obj(s, "PassengerDrop", false, loading);
            busImg = ls->busImg = &widget(s, "BusImg", true, true, loading);
            ls->clearBtn = &widget(s, "Clear", true, false, levelGroup);
            ls->rainBtn = &widget(s, "Rain", true, false, levelGroup);
            ls->snowBtn = &widget(s, "Snow", true, false, levelGroup);
        });
        frames(1);
    }
    // An inactive lock means an open button. The numbers come out in rising order, so the result
    // can be compared directly with an expected list.
    std::vector<int> openLocks() const {
        std::vector<int> open;
        for (int b = 2; b <= 20; ++b)
            if (!locks[b]->activeSelf()) open.push_back(b);
        return open;
    }
};

TEST_F(LevelSelectionTest, EachCompletionKeyOpensTheLockOfTheNextSlot) {
    buildSelection();
    EXPECT_TRUE(openLocks().empty());  // a fresh install: only level 1
    // Slot order 1, 11, 2, 12, … 10, 20: completing a slot's level opens the next button.
    const int completedToButton[][2] = {{1, 2},  {11, 3},  {2, 4},   {12, 5},  {3, 6},   {13, 7}, {4, 8},
                                        {14, 9}, {5, 10},  {15, 11}, {6, 12},  {16, 13}, {7, 14}, {17, 15},
                                        {8, 16}, {18, 17}, {9, 18},  {19, 19}, {10, 20}, {20, 0}};
    for (auto [completed, button] : completedToButton) {
        SCOPED_TRACE("Level" + std::to_string(completed));
        // Each row starts from an empty store, so exactly one completion is present and at most
        // one lock may open.
        engine.setPrefs(engine::PrefsStore::inMemory());
        prefs().setInt(keys::level(completed), 1);
        // A decoy on another level: level 2 when level 1 is the completed one, level 1 otherwise.
        // Its value 2 must not be taken for a completion.
        prefs().setInt(keys::level(completed == 1 ? 2 : 1), 2);  // anything but 1 leaves a lock alone
        buildSelection();
        // Button 0 stands for no lock: level 20 sits in the last slot and has nothing after it to
        // open.
        EXPECT_EQ(openLocks(), button ? std::vector<int>{button} : std::vector<int>{});
    }
}

TEST_F(LevelSelectionTest, ALevelButtonRequestsTheSceneThatHoldsIt) {
    struct Case {
        int level;
        const char* scene;  // "" = none
    };
    // The rows are the edges of both scenes, 1 and 10, then 11 and 20, plus the numbers just
    // outside, which must request no scene.
    for (Case c :
         {Case{1, "Level1"}, Case{10, "Level1"}, Case{11, "Level3"}, Case{20, "Level3"}, Case{0, ""}, Case{21, ""}}) {
        SCOPED_TRACE(c.level);
        buildSelection();
        // The request list grows over the loop, so only the increase is compared: one for a named
        // scene, none for an empty name.
        auto requests = engine.sceneRequests().size();
        analytics.sent.clear();
        // Stopped on purpose, so that finding 1 afterwards shows selectLevel restarts the clock.
        engine.time().timeScale = 0.0;
        ls->selectLevel(c.level);
        EXPECT_EQ(LevelSelection::level, c.level);
        EXPECT_EQ(engine.pendingScene(), c.scene);
        EXPECT_EQ(engine.sceneRequests().size(), requests + (*c.scene ? 1 : 0));
        EXPECT_TRUE(loading->activeSelf());  // also for a number no scene holds
        EXPECT_EQ(engine.time().timeScale, 1.0);
        EXPECT_FALSE(ls->adbool);
        // Comparing the whole list demands exactly one event, and the start is reported even for 0
        // and 21.
        EXPECT_EQ(analytics.sent, (std::vector<std::pair<Event, int>>{{Event::LevelStart, c.level}}));
        engine.loadSceneNow("Test");  // drop the request: the level scenes are not registered here
    }
}

TEST_F(LevelSelectionTest, LoadingAnimationSwapsItsPicturesOnSchedule) {
    buildSelection();
    ls->selectLevel(0);  // stays in the menu, so the animation can be watched
    frames(240);         // 4.0 s
    EXPECT_FALSE(passenger->activeSelf());
    EXPECT_TRUE(busImg->activeSelf());
    // Restarted every frame: it never gets further than the one frame it plays after the restart.
    EXPECT_LE(busImg->getComponent<engine::TweenPlayer>()->elapsed(), engine::Time::kFixedFrame + 1e-9);
    // 240 + 210 frames make 450, or 7.5 s at 60 frames a second. The loading flag is still set
    // then and cleared by frame 480, so it has to end between 7.5 and 8 s.
    frames(210);  // 7.5 s
    EXPECT_TRUE(dropped->activeSelf());
    EXPECT_FALSE(busImg->activeSelf());
    EXPECT_TRUE(ls->loadingBool);
    frames(30);
    EXPECT_FALSE(ls->loadingBool);
}

TEST_F(LevelSelectionTest, ModeIndexAndWeatherChoice) {
    // Only stored modes 2 and 3 have an index of their own, 1 and 2. The others, including the
    // unknown 9, give 0.
    for (auto [mode, index] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 0}, {9, 0}}) {
        SCOPED_TRACE(mode);
        prefs().setInt(keys::Mode, mode);
        // A value no mode produces, so an index of 0 must have been written by start-up and is not
        // left over.
        LevelSelection::modeIndex = 7;
        buildSelection();
        EXPECT_EQ(LevelSelection::modeIndex, index);
    }
    struct Case {
        void (LevelSelection::*handler)();
        int stored;
        // Points to a button field rather than to an object, so it is looked up in the current ls
        // when used.
        GameObject* LevelSelection::*chosen;
    };
    for (Case c : {Case{&LevelSelection::weatherRain, 4, &LevelSelection::rainBtn},
                   Case{&LevelSelection::weatherSnow, 5, &LevelSelection::snowBtn},
                   Case{&LevelSelection::weatherClear, 0, &LevelSelection::clearBtn}}) {
        (ls->*c.handler)();
        EXPECT_EQ(key(keys::Mode), c.stored);
        // The chosen button's colour must differ from that of the other two. This catches a choice
        // that leaves the previous button highlighted.
        for (auto* b : {ls->clearBtn, ls->rainBtn, ls->snowBtn})
            EXPECT_EQ(colorOf(b) == colorOf(ls->*c.chosen), b == ls->*c.chosen) << b->name;
    }
    // weatherClear runs last, so the static mode must have followed it back to 0.
    EXPECT_EQ(LevelSelection::mode, 0);
}

TEST_F(LevelSelectionTest, BackReturnsToTheGarageAndMarksTheMenu) {
    buildSelection();
    ls->back();
    EXPECT_TRUE(game::MainMenu::backMain);
    EXPECT_TRUE(garageGroup->activeSelf());
    EXPECT_FALSE(levelGroup->activeSelf());
}

TEST_F(LevelSelectionTest, ModeFiveWithoutSnowTyresShowsTheInstructionInsteadOfLoading) {
    buildSelection();
    LevelSelection::mode = 5;
    ls->selectLevel(3);
    // The scene is already requested while the instruction is showing; only the loading panel is
    // held back.
    EXPECT_EQ(engine.pendingScene(), "Level1");
    EXPECT_TRUE(instruction->activeSelf());
    EXPECT_FALSE(loading->activeSelf());
    ls->closeInstruction();
    EXPECT_FALSE(instruction->activeSelf());
    engine.loadSceneNow("Test");
}

// ---- ModeSelect, in a level scene ----

class ModeSelectTest : public FrontendFixture {
public:
    game::ModeSelect* ms = nullptr;
    // The mode reaches the scene through the store and the level through a static. Both are set
    // before the build, because ModeSelect acts on them in its first frame.
    void buildLevel(int mode, int level) {
        prefs().setInt(keys::Mode, mode);
        LevelSelection::level = level;
        build([this](Scene& s) {
            ms = &obj(s, "Mode").addComponent<game::ModeSelect>();
            ms->rainLevels = &obj(s, "rainLevels", false);
            ms->snowLevels = &obj(s, "snowLevels", false);
            ms->rain = &obj(s, "rain", false);
            ms->snow = &obj(s, "snow", false);
            ms->instructionPanel = &obj(s, "instructionPanel", false);
            ms->level1Rain = &obj(s, "level1Rain", false);
            ms->level1Snow = &obj(s, "level1Snow", false);
        });
        frames(1);
    }
    // Joins the names of the active objects in a fixed order, so one comparison checks what is on
    // and also that the rest is off. An empty string means nothing is shown.
    std::string shown() const {
        std::string out;
        for (auto* g :
             {ms->rainLevels, ms->snowLevels, ms->rain, ms->snow, ms->instructionPanel, ms->level1Rain, ms->level1Snow})
            if (g->activeSelf()) out += (out.empty() ? "" : " ") + g->name;
        return out;
    }
};

TEST_F(ModeSelectTest, WeatherIsDressedAtOnceExceptInLevel1WhichWaitsBehindItsInstructions) {
    struct Case {
        int mode, level;
        const char* atStart;
        double timeScale;
        const char* afterClose;  // null: no instruction to close
        bool mode5Music;
    };
    // In level 1 the rain and snow modes first show only the instruction and hold the clock at 0.
    // Closing it brings the weather plus an object that belongs to level 1, such as level1Rain.
    // Modes 0 and 2 show nothing, even in level 1.
    const Case cases[] = {
        {4, 3, "rainLevels rain", 1.0, nullptr, false},
        {5, 3, "snowLevels snow", 1.0, nullptr, true},
        {4, 1, "instructionPanel", 0.0, "rainLevels rain level1Rain", false},
        {5, 1, "instructionPanel", 0.0, "snowLevels snow level1Snow", true},
        {0, 1, "", 1.0, nullptr, true},
        {2, 3, "", 1.0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        game::SoundControl::isMode5 = true;  // an earlier level's music; other modes leave it
        buildLevel(c.mode, c.level);
        EXPECT_EQ(shown(), c.atStart);
        EXPECT_EQ(engine.time().timeScale, c.timeScale);
        EXPECT_EQ(game::SoundControl::isMode5, c.mode5Music);
        if (c.afterClose) {
            ms->closeInstruction();
            EXPECT_EQ(shown(), c.afterClose);
            EXPECT_EQ(engine.time().timeScale, 1.0);
        }
        // Keeps a row that fails while paused from passing its stopped clock on to the next.
        engine.time().timeScale = 1.0;
    }
}

}  // namespace
}  // namespace frontend_test

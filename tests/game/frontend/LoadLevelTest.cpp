/*
 * Checks how LoadLevel prepares a play scene from the chosen level and the stored keys: which
 * setup and panels show, which bus is painted and retyred, and when the wheel appears. Keys must
 * be stored before buildLevel, which makes a fresh scene and runs the frame in which LoadLevel
 * reads them. The fixture's pointers refer to the latest scene only. LoadLevel::isGuiwheelShow is
 * static and outlives a scene.
 */
#include "game/frontend/LoadLevel.h"

#include "FrontendFixture.h"
#include "game/frontend/LevelSelection.h"

namespace frontend_test {
namespace {

using game::LoadLevel;
namespace keys = game::keys;

class LoadLevelTest : public FrontendFixture {
public:
    LoadLevel* ll = nullptr;
    // Indexed by setup number, so slots 1 to 10 are used and slot 0 stays null.
    GameObject* setups[11]{};
    GameObject *tutorial = nullptr, *instruction = nullptr, *loading = nullptr, *controlText = nullptr;
    GameObject* bodies[4]{};
    std::vector<GameObject*> doors[4], tyres[4];

    void buildLevel(int level) {
        game::LevelSelection::level = level;
        // A test may build several scenes; without this the lists would still begin with the last
        // scene's parts, and paintOf reads just the first two doors.
        for (int b = 0; b < 4; ++b) doors[b].clear(), tyres[b].clear();
        build([this](Scene& s) {
            ll = &obj(s, "Loader").addComponent<LoadLevel>();
            GameObject** fields[] = {&ll->level1, &ll->level2, &ll->level3, &ll->level4, &ll->level5,
                                     &ll->level6, &ll->level7, &ll->level8, &ll->level9, &ll->level10};
            for (int k = 1; k <= 10; ++k) *fields[k - 1] = setups[k] = &obj(s, "Setup");
            // Loading and tutorial start hidden, the other two shown, so a panel found in the
            // opposite state was switched by LoadLevel.
            tutorial = ll->tutorialpanel = &obj(s, "Tutorial", false);
            instruction = ll->instructionPanel = &obj(s, "Instruction");
            loading = ll->loadingPannel = &obj(s, "Loading", false);
            controlText = ll->controlText = &obj(s, "ControlText");
            game::MaterialList* paints[] = {&ll->bus1Mat, &ll->bus2Mat, &ll->bus3Mat, &ll->bus4Mat};
            for (int b = 0; b < 4; ++b) {
                bodies[b] = &model(s, "Body");
                ll->buses.push_back(bodies[b]);
                for (int i = 0; i < 2; ++i) doors[b].push_back(&model(s, "Door", bodies[b]));
                for (int i = 0; i < 6; ++i) tyres[b].push_back(&model(s, "Tyre", bodies[b]));
                // The name tells bus and scheme: b = 2 and k = 3 give b3s3.
                for (int k = 1; k <= 3; ++k)
                    paints[b]->push_back(mat(("b" + std::to_string(b + 1) + "s" + std::to_string(k)).c_str()));
            }
            ll->bus1doors = doors[0], ll->bus2doors = doors[1], ll->bus3doors = doors[2], ll->bus4doors = doors[3];
            ll->bus1Tyres = tyres[0], ll->bus2Tyres = tyres[1], ll->bus3Tyres = tyres[2], ll->bus4Tyres = tyres[3];
            ll->tyreMat = {mat("t1"), mat("t2"), mat("t3")};
        });
        frames(1);
    }
    std::vector<int> shownSetups() const {
        std::vector<int> out;
        for (int k = 1; k <= 10; ++k)
            if (setups[k]->activeSelf()) out.push_back(k);
        return out;
    }
    // "body/door/door" material names of bus index b; "" is the scene's own material.
    std::string paintOf(int b) const {
        return materialOf(bodies[b])->name + "/" + materialOf(doors[b][0])->name + "/" + materialOf(doors[b][1])->name;
    }
    // Gives the shared material name, or "mixed" when a tyre differs from the first, so a retyre
    // that misses one matches no expected name.
    std::string tyresOf(int b) const {
        std::string first = materialOf(tyres[b][0])->name;
        for (auto* t : tyres[b])
            if (materialOf(t)->name != first) return "mixed";
        return first;
    }
};

TEST_F(LoadLevelTest, ShowsTheSetUpOfTheChosenLevelAndTheTutorialOnlyInLevel1) {
    struct Case {
        int level;
        std::vector<int> setups;
        bool tutorial;
    };
    // Twenty levels share ten setups: 11 shows setup 1 and 20 shows setup 10, while 0 and 21 lie
    // outside the range and show none. Level 11 reuses setup 1 but not its tutorial.
    const Case cases[] = {{1, {1}, true},   {2, {2}, false},   {10, {10}, false}, {11, {1}, false},
                          {12, {2}, false}, {20, {10}, false}, {0, {}, false},    {21, {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        buildLevel(c.level);
        EXPECT_EQ(shownSetups(), c.setups);
        EXPECT_EQ(tutorial->activeSelf(), c.tutorial);
        EXPECT_EQ(instruction->activeSelf(), !c.tutorial);
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_FALSE(LoadLevel::isGuiwheelShow);
    }
}

TEST_F(LoadLevelTest, TiltHidesTheControlTextOnlyInLevel1) {
    for (auto [level, tilt, hidden] : {std::tuple{1, 1, true}, {1, 0, false}, {11, 1, false}, {3, 1, false}}) {
        SCOPED_TRACE("level " + std::to_string(level) + " tilt " + std::to_string(tilt));
        prefs().setInt(keys::Tilt, tilt);
        buildLevel(level);
        EXPECT_EQ(controlText->activeSelf(), !hidden);
        EXPECT_EQ(setups[1]->activeSelf(), level == 1 || level == 11);
    }
}

TEST_F(LoadLevelTest, RepaintsOnlyTheChosenBusFromItsPaintKey) {
    struct Case {
        int bus;  // stored "Bus"
        int paint;
        // Index of the bus that should change. It also picks the paint key, numbered from 1, so
        // stored bus 7 is tested with the key of bus 1.
        int paintedIndex;
        const char* expected;  // body/door/door
    };
    const Case cases[] = {
        {0, 1, 0, "/b1s1/b1s1"},  // bus 1's first scheme is its scene body
        {0, 2, 0, "b1s2/b1s2/b1s2"},
        {0, 3, 0, "b1s3/b1s3/b1s3"},
        {1, 1, 1, "b2s1/b2s1/b2s1"},
        {2, 0, 2, "//"},
        {2, 4, 2, "//"},
        {3, 3, 3, "b4s3/b4s3/b4s3"},
        {7, 2, 0, "b1s2/b1s2/b1s2"},  // out of range plays, and is painted, as bus 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Bus " + std::to_string(c.bus) + " paint " + std::to_string(c.paint));
        // A fresh store per case keeps the paint keys of earlier cases from reaching this one.
        engine.setPrefs(engine::PrefsStore::inMemory());
        prefs().setInt(keys::Bus, c.bus);
        prefs().setInt(keys::busPaint(c.paintedIndex + 1), c.paint);
        buildLevel(2);
        for (int b = 0; b < 4; ++b) EXPECT_EQ(paintOf(b), b == c.paintedIndex ? c.expected : "//") << "bus index " << b;
    }
}

TEST_F(LoadLevelTest, RetyresEveryTyreOfTheChosenBusOnly) {
    // 2 and 3 pick t2 and t3; 0 and 4 fall outside the three materials and leave the tyres as the
    // scene made them.
    for (auto [tyre, expected] : {std::pair{2, "t2"}, {3, "t3"}, {0, ""}, {4, ""}}) {
        SCOPED_TRACE(tyre);
        setKeys({{keys::Bus, 3}, {keys::Tyre, tyre}});
        buildLevel(5);
        EXPECT_EQ(tyresOf(3), expected);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(tyresOf(b), "");
    }
}

TEST_F(LoadLevelTest, LoadingPanelAndWheelWaitFourSecondsOfGameTime) {
    LoadLevel::isGuiwheelShow = true;  // as the level played before left it
    buildLevel(4);
    engine.time().timeScale = 0.0;  // a stopped game holds the loading phase
    frames(600);
    EXPECT_TRUE(loading->activeSelf());
    engine.time().timeScale = 1.0;
    // At 60 frames a second 4 s are 240 frames, so 239 must not be enough. The 600 frames before
    // ran at time scale 0 and count for nothing.
    frames(239);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(LoadLevel::isGuiwheelShow);
    frames(1);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(LoadLevel::isGuiwheelShow);
}

TEST_F(LoadLevelTest, TutorialClosedEarlyStaysClosedAndItsRoutineStillRaisesTheWheel) {
    buildLevel(1);
    ll->btntutorail();
    EXPECT_FALSE(tutorial->activeSelf());
    seconds(5.0);
    // Lowered at 5 s, past the four-second loading phase, so the rise between 7.9 and 8.1 s
    // belongs to the tutorial's own routine, which btntutorail does not stop.
    LoadLevel::isGuiwheelShow = false;  // as the respawn offer does
    seconds(2.9);
    EXPECT_FALSE(LoadLevel::isGuiwheelShow);
    seconds(0.2);
    EXPECT_TRUE(LoadLevel::isGuiwheelShow);
    EXPECT_FALSE(tutorial->activeSelf());

    // Left alone, the panel closes itself within the same window.
    buildLevel(1);
    seconds(7.9);
    EXPECT_TRUE(tutorial->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(tutorial->activeSelf());
}

TEST_F(LoadLevelTest, CloseInstructionRestartsTheGame) {
    buildLevel(3);
    // Stopped by hand, so the scale of 1 afterwards can only come from closeInstruction; no frame
    // runs in between.
    engine.time().timeScale = 0.0;
    ll->closeInstruction();
    EXPECT_EQ(engine.time().timeScale, 1.0);
    EXPECT_FALSE(instruction->activeSelf());
    EXPECT_TRUE(LoadLevel::isGuiwheelShow);
}

}  // namespace
}  // namespace frontend_test

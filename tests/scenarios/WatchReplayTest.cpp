// Replays of an attempt on the shipped levels: the same outcome at the same moment, nothing the
// player keeps touched, and a replay that cannot reproduce says so.
#include "scenarios/Scenario.h"

#include <fstream>
#include <iterator>

#include "content/world/BusModels.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Render.h"
#include "game/play/GameStart.h"
#include "game/play/Ghost.h"
#include "game/play/Replay.h"

namespace scenario {
namespace {

using game::LevelReplay;

struct Moment {
    game::Outcome outcome = game::Outcome::None;
    float countdown = 0.0f;  // the level's clock when the outcome came
    glm::vec3 bus{0.0f};
};

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WatchReplay : public Scenario {
protected:
    // Runs frames until an outcome first shows (or `limit` s pass) and notes the moment. A
    // display faster than the recording (`hz`) draws some pictures with nothing due.
    Moment untilOutcome(double limit, double hz = 60.0) {
        Moment m;
        for (int i = 0; i < static_cast<int>(limit * hz); ++i) {
            engine.frame(1.0 / hz);
            if (game::GameStart::instance && game::GameStart::outcome != game::Outcome::None) break;
        }
        m.outcome = game::GameStart::outcome;
        if (auto* gs = game::GameStart::instance) m.countdown = gs->timer;
        if (bus()) m.bus = bus()->transform.position();
        return m;
    }
    // Plays the started level to its win and waits on the complete panel, the offers dismissed.
    void winToTheCompletePanel() {
        run = untilOutcome(400);
        ASSERT_EQ(run.outcome, game::Outcome::Won);
        ASSERT_TRUE(runUntil([this] { return shown("CompletePanel"); }, 10));
        frames(2);
        closeAdvert();
        if (runUntil([this] { return shown("NoThanksDC"); }, 10)) tap("NoThanksDC");
        frames(2);
    }
    void winLevel3() {
        startLevel({.level = 3});
        winToTheCompletePanel();
    }
    // What a replay must leave as it found: the saved keys (in memory and on disk), the usage log,
    // the ghost file.
    struct Kept {
        std::map<std::string, std::int32_t> keys;
        std::string db, log, ghost;
        std::filesystem::file_time_type ghostWritten;  // the same bytes written again count too
        bool operator==(const Kept&) const = default;
    };
    Kept kept() {
        engine.prefs().commit();
        std::filesystem::path ghost = game::ghostFile(dataDir, 3);
        std::error_code ec;
        return {engine.prefs().values(), bytesOf(dataDir / "prefs.db") + bytesOf(dataDir / "prefs.db-wal"),
                bytesOf(dataDir / "events.jsonl"), bytesOf(ghost), std::filesystem::last_write_time(ghost, ec)};
    }
    // Plays the replay from its panel's button to its end, noting its outcome.
    Moment watch(const std::string& button, double hz = 60.0) {
        EXPECT_TRUE(tap(button));
        EXPECT_TRUE(LevelReplay::replaying());
        Moment m = untilOutcome(400, hz);
        runUntil([] { return !LevelReplay::instance || LevelReplay::instance->state() != LevelReplay::State::Playing; },
                 10);
        return m;
    }
    Moment run;
};

TEST_F(WatchReplay, FromTheCompletePanelTheRunWinsAgainAtTheSameMomentAndNothingKeptChanges) {
    winLevel3();
    Kept before = kept();
    ASSERT_FALSE(before.ghost.empty()) << "the win kept a ghost";

    Moment again = watch("CompleteWatchBtn", 144.0);
    EXPECT_EQ(again.outcome, game::Outcome::Won);
    EXPECT_EQ(again.countdown, run.countdown) << "the same game time as the run";
    EXPECT_LT(glm::distance(again.bus, run.bus), 0.01f);
    ASSERT_EQ(LevelReplay::instance->state(), LevelReplay::State::Ended);
    EXPECT_TRUE(shown("ReplayOverlay"));
    EXPECT_TRUE(shown("CompletePanel")) << "the replay shows the panel it ended on";
    EXPECT_FALSE(closeAdvert()) << "no advert during a replay";

    ASSERT_TRUE(tap("ReplayBackBtn"));
    frames(2);
    EXPECT_FALSE(LevelReplay::replaying());
    EXPECT_FALSE(shown("ReplayOverlay"));
    EXPECT_TRUE(shown("CompletePanel")) << "back where it came from";
    EXPECT_TRUE(kept() == before) << "a replay changes no saved key, no log line, no ghost";
}

TEST_F(WatchReplay, FromTheFailPanelTheTimeUpComesAgainAndBackMidwayFinishesUnseen) {
    // The attempt after "Try again": the lost one's outcome is still raised as it begins.
    startLevel({.level = 1, .autopilot = false});
    ASSERT_TRUE(runUntil([this] { return shown("FailPanel"); }, 120));
    closeAdvert();
    ASSERT_TRUE(tap("FailReplayBtn"));
    seconds(5);
    drive(0.7f, 0.4f);
    seconds(2);
    drive(0.0f, 0.0f, 1.0f);
    run = untilOutcome(120);
    ASSERT_EQ(run.outcome, game::Outcome::Lost);
    ASSERT_TRUE(runUntil([this] { return shown("FailPanel"); }, 10));
    frames(2);
    closeAdvert();
    Kept before = kept();

    Moment again = watch("FailWatchBtn");
    EXPECT_EQ(again.outcome, game::Outcome::Lost);
    EXPECT_EQ(again.countdown, run.countdown);
    EXPECT_LT(glm::distance(again.bus, run.bus), 0.01f);
    ASSERT_TRUE(tap("ReplayBackBtn"));
    frames(2);
    EXPECT_TRUE(shown("FailPanel"));

    // Back in the middle runs the rest at once and lands on the same panel.
    ASSERT_TRUE(tap("FailWatchBtn"));
    seconds(3);
    press(engine::Key::Escape);
    frames(3);
    EXPECT_FALSE(LevelReplay::replaying());
    EXPECT_TRUE(shown("FailPanel"));
    EXPECT_TRUE(kept() == before);
}

// A replay clears the help panel and the HUD's top bar (its own bar stands there) but leaves them
// live: the recorded tap on "Got it" still closes the tutorial, so the run wins again alike.
TEST_F(WatchReplay, TheHelpPanelAndTopBarAreClearedYetTakeTheirRecordedTaps) {
    startLevel({.level = 1});
    ASSERT_TRUE(runUntil([this] { return shown("TutorialCloseBtn") && !shown("LoadingPanel"); }, 10));
    EXPECT_FALSE(drawnClear(*live("TutorialPanel"))) << "the player sees it";
    seconds(1);
    ASSERT_TRUE(tap("TutorialCloseBtn"));
    ASSERT_NO_FATAL_FAILURE(winToTheCompletePanel());

    ASSERT_TRUE(tap("CompleteWatchBtn"));
    ASSERT_TRUE(runUntil([this] { return shown("TutorialPanel") && !shown("LoadingPanel"); }, 10));
    for (const char* name : {"TutorialPanel", "PauseBtn", "TimerBox"}) {
        ASSERT_TRUE(shown(name)) << name << " stays live for the recorded taps";
        EXPECT_TRUE(drawnClear(*live(name))) << name << " shows in the replay";
    }
    EXPECT_FALSE(drawnClear(*live("Speedo")));
    // Closed by the recorded tap, 1 s in, not by its own time 4 s later.
    EXPECT_TRUE(runUntil([this] { return !shown("TutorialPanel"); }, 2));
    Moment again = untilOutcome(400);
    EXPECT_EQ(again.outcome, game::Outcome::Won);
    EXPECT_EQ(again.countdown, run.countdown) << "the tutorial closed on its recorded frame";
    ASSERT_TRUE(tap("ReplayBackBtn"));
    frames(2);
    EXPECT_FALSE(drawnClear(*live("PauseBtn"))) << "back from the replay, the HUD is whole";
}

TEST_F(WatchReplay, SpeedAndTheFreeCamera) {
    winLevel3();
    std::size_t recorded = LevelReplay::last->endFrame();
    ASSERT_TRUE(tap("CompleteWatchBtn"));
    frames(1);
    ASSERT_TRUE(tap("ReplaySpeed4x"));
    int shownFrames = 2;
    while (LevelReplay::instance->state() == LevelReplay::State::Playing && shownFrames < 20000) {
        frames(1);
        ++shownFrames;
    }
    EXPECT_EQ(LevelReplay::instance->state(), LevelReplay::State::Ended);
    EXPECT_LT(shownFrames, static_cast<int>(recorded / 3)) << "4x shows a quarter of the pictures";

    EXPECT_EQ(renderingCamera()->name, "ReplayCamera");
    press(engine::Key::C);
    frames(1);
    EXPECT_EQ(LevelReplay::instance->view(), game::ReplayView::Orbit);
    glm::vec3 from = renderingCamera()->transform.position();
    hold(engine::Key::Left, 30);
    EXPECT_GT(glm::distance(renderingCamera()->transform.position(), from), 1.0f) << "the keys turn it at the end too";
}

TEST_F(WatchReplay, ARecordingThatCannotReproduceSaysSo) {
    winLevel3();
    Kept before = kept();
    // Another version's recording is refused on the panel.
    std::string version = LevelReplay::last->version;
    LevelReplay::last->version = "0.0.1";
    ASSERT_TRUE(tap("CompleteWatchBtn"));
    frames(1);
    EXPECT_FALSE(LevelReplay::replaying());
    EXPECT_TRUE(shown("ReplayNotice"));
    EXPECT_TRUE(shown("CompletePanel"));

    // A drive that no longer leads to the recorded win stops where it leaves it.
    LevelReplay::last->version = version;
    for (auto& in : LevelReplay::last->inputs) in.padThrottle *= 0.5f;
    ASSERT_TRUE(tap("CompleteWatchBtn"));
    ASSERT_TRUE(runUntil([] { return LevelReplay::instance->state() != LevelReplay::State::Playing; }, 400));
    EXPECT_EQ(LevelReplay::instance->state(), LevelReplay::State::Unreproducible);
    EXPECT_EQ(live("ReplayMessage")->getComponent<engine::UIText>()->text, "This replay could not be reproduced.");
    Kept frozen = kept();  // its keys are the replay's scratch copy; the files are the player's
    EXPECT_EQ(frozen.db, before.db);
    EXPECT_EQ(frozen.log, before.log);
    EXPECT_EQ(frozen.ghost, before.ghost);
    ASSERT_TRUE(tap("ReplayBackBtn"));
    EXPECT_EQ(engine.scene().name(), "MainMenu") << "the menu, as there is no panel to go back to";
}

// Every bus: its win replays to the same moment, and its ghost is its own model that nothing meets.
TEST_F(WatchReplay, EveryBusReplaysItsWinAndGhostsAsItsOwnModel) {
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE("bus " + std::to_string(b));
        startLevel({.level = 3, .bus = b});
        engine::GameObject* ghost = engine.scene().findByName("GhostBody");
        ASSERT_NE(ghost, nullptr);
        const auto& mesh = *ghost->getComponent<engine::MeshRenderer>()->mesh;
        const content::world::BusDimensions& d = content::world::busDimensions(b);
        glm::vec3 size = mesh.boundsMax - mesh.boundsMin;
        EXPECT_NEAR(size.z, d.length, 0.5f);
        EXPECT_GE(size.x, d.width);  // and its mirrors
        EXPECT_LT(size.x, d.width + 0.8f);
        EXPECT_GT(mesh.vertices.size(), 500u) << "a model, not a box";
        std::vector<engine::Collider*> colliders;
        ghost->parent()->getComponentsInChildren(colliders);
        EXPECT_TRUE(colliders.empty()) << "the ghost passes through everything";

        ASSERT_NO_FATAL_FAILURE(winToTheCompletePanel());
        Moment again = watch("CompleteWatchBtn");
        EXPECT_EQ(again.countdown, run.countdown);
        EXPECT_EQ(LevelReplay::instance->state(), LevelReplay::State::Ended);
        tap("ReplayBackBtn");
    }
}

}  // namespace
}  // namespace scenario

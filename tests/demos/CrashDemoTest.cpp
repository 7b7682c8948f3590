// The built-in crash scene as the headless runner plays it: offer, video, respawn, then the fail.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "demos/BuiltinScenes.h"
#include "game/play/PlayFixture.h"

namespace {

class CrashDemoTest : public testing_support::SceneFixture {
protected:
    // Runs the scene for the given seconds and returns what it printed. Capture starts before the
    // load, so lines printed while the scene loads are part of the result too.
    std::string play(double seconds) {
        content::registerCrashDemo(engine, true);
        testing::internal::CaptureStdout();
        engine.loadSceneNow("DemoCrash");
        engine.runFor(seconds);
        return testing::internal::GetCapturedStdout();
    }
};

// Each line appears, in this order.
void expectInOrder(const std::string& out, const std::vector<std::string>& lines) {
    // Moves past each match, so a line listed twice, such as "crash into traffic", must be printed
    // twice. Other output may stand between the matches.
    size_t at = 0;
    for (const auto& l : lines) {
        size_t found = out.find(l, at);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << l << "\n" << out;
        at = found + l.size();
    }
}

TEST_F(CrashDemoTest, CrashOfferVideoRespawnThenDeclinedAndFailed) {
    // Declared before play so the fakes exist during the whole run and can still be asked
    // afterwards what was sent.
    play_testing::FakeServices fakes;
    std::string out = play(25.0);
    expectInOrder(out, {"respawn point A", "crash into traffic", "respawn offer shown", "player taps Respawn",
                        "respawn video playing", "respawned: bus back on respawn point A",
                        "hit car's box collider on again", "crash into traffic", "respawn offer shown",
                        "player taps No thanks", "level failed", "fail panel shown"});
    // Two crashes but one event: the first ends in a respawn, and only the declined offer fails
    // the level.
    EXPECT_EQ(fakes.sent(game::Analytics::Event::LevelFail), 1);
}

TEST_F(CrashDemoTest, WithoutAVideoServiceTheCrashFailsAtOnce) {
    std::string out = play(12.0);
    expectInOrder(out, {"crash into traffic", "level failed", "fail panel shown"});
    EXPECT_EQ(out.find("respawn offer shown"), std::string::npos) << out;
}

}  // namespace

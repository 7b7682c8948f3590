// The shipped levels as they sound: the autopilot drives and the recording backend listens.
#include "scenarios/Scenario.h"

#include "engine/audio/Audio.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/presentation/BusSounds.h"
#include "game/play/LevelManager.h"

namespace scenario {
namespace {

bool anyWalk() { return game::movePerson::isMove || game::dropMove::isBack || game::pickDrop::isPickDrop; }

class LevelSounds : public Scenario {
protected:
    engine::RecordingAudio* rec = nullptr;
    void listen() {
        auto r = std::make_unique<engine::RecordingAudio>();
        rec = r.get();
        engine.setAudioBackend(std::move(r));
    }
    bool playing(const std::string& clip) const { return !rec->playing(clip).empty(); }
};

TEST_F(LevelSounds, ADriveToTheFirstStopRevsHissesOpensTheDoorWithAChimeAndWalksInTheRain) {
    listen();
    startLevel({.level = 2, .mode = 4});  // level 1 would stop to explain the weather first
    frames(2);
    ASSERT_TRUE(playing("engine"));
    EXPECT_TRUE(playing("music"));
    EXPECT_TRUE(playing("town"));
    EXPECT_TRUE(playing("rain"));
    float idle = rec->playing("engine").back()->pitch, top = idle;
    ASSERT_TRUE(runUntil(
        [&] {
            if (playing("engine")) top = std::max(top, rec->playing("engine").back()->pitch);
            return anyWalk();
        },
        200));
    EXPECT_GT(top, idle + 0.2f) << "the engine note rose on the way";
    frames(2);
    EXPECT_GE(rec->started("brakeHiss"), 1);
    EXPECT_EQ(rec->started("door"), 1);
    EXPECT_EQ(rec->started("doorChime"), 1);
    EXPECT_TRUE(playing("footsteps"));
    EXPECT_EQ(rec->started("crashThud"), 0);
}

TEST_F(LevelSounds, AHarbourLevelHasGullsAndAWonLevelEndsInSilence) {
    listen();
    startLevel({.level = 5});
    seconds(1.5);  // the set-up shows
    EXPECT_TRUE(playing("harbour"));
    EXPECT_FALSE(playing("rain")) << "clear weather";
    ASSERT_TRUE(runUntil([] { return game::LevelManager::isComplete || game::LevelManager::winBool; }, 400));
    seconds(3.0);  // past the end sound's 2.7 s
    for (const char* clip : {"engine", "music", "town", "harbour", "footsteps"}) EXPECT_FALSE(playing(clip)) << clip;
    seconds(2.0);
    EXPECT_FALSE(playing("engine")) << "nothing starts again";
}

}  // namespace
}  // namespace scenario

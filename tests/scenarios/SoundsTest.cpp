// The shipped levels as they sound: the autopilot drives and the recording backend listens.
#include "scenarios/Scenario.h"

#include "content/autopilot/Autopilot.h"
#include "engine/audio/Audio.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/presentation/BusSounds.h"
#include "game/play/LevelManager.h"
#include "game/play/crash.h"
#include "game/world/movingCars.h"

namespace scenario {
namespace {

// True while at least one of the three passenger flags is up, so a wait on it ends at the first
// sign of a walk, whichever script starts it.
bool anyWalk() { return game::movePerson::isMove || game::dropMove::isBack || game::pickDrop::isPickDrop; }

class LevelSounds : public Scenario {
protected:
    // Not owned: the engine takes the recorder in listen(). Null until then, so every test calls
    // listen() before playing().
    engine::RecordingAudio* rec = nullptr;
    void listen() {
        auto r = std::make_unique<engine::RecordingAudio>();
        // The raw pointer is taken before the move, which leaves r empty.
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
    // The peak starts at the idle pitch, so the later check measures only the rise.
    float idle = rec->playing("engine").back()->pitch, top = idle;
    ASSERT_TRUE(runUntil(
        [&] {
            // Sampled all along the drive, because the pitch may have dropped again by the time
            // the bus stands. The guard matters: back() on an empty list is undefined.
            if (playing("engine")) top = std::max(top, rec->playing("engine").back()->pitch);
            return anyWalk();
        },
        200));
    EXPECT_GT(top, idle + 0.2f) << "the engine note rose on the way";
    frames(2);
    EXPECT_GE(rec->started("brakeHiss"), 1);
    // Exact counts: a door that sounded twice at one stop would fail too.
    EXPECT_EQ(rec->started("door"), 1);
    EXPECT_EQ(rec->started("doorChime"), 1);
    EXPECT_TRUE(playing("footsteps"));
    EXPECT_EQ(rec->started("crashThud"), 0);
}

// The frame each sound starts in, against the frame the game raised what it stands for. The
// station opens the doors in its own update, which runs after the sounds' in every level scene,
// so the hiss and chime come one frame after the walk begins; a crash is a contact, dispatched
// before any update, so its thud comes in the frame of the hit.
TEST_F(LevelSounds, EachStopsDoorsAndTheFirstCrashSoundInTheFrameTheyAlwaysHave) {
    listen();
    startLevel({.level = 8});
    for (int stop = 0; stop < 2; ++stop) {
        ASSERT_TRUE(runUntil([] { return !anyWalk(); }, 30));
        ASSERT_TRUE(runUntil(anyWalk, 200)) << "stop " << stop;
        EXPECT_EQ(rec->started("door"), stop) << "not yet in the frame the walk begins";
        frames(1);
        EXPECT_EQ(rec->started("door"), stop + 1);
        EXPECT_EQ(rec->started("doorChime"), stop + 1);
    }
    game::movingCars* car = nullptr;
    for (auto* mc : engine.scene().all<game::movingCars>())
        if (!car && mc->car && mc->car->tag == "MovingCar" && mc->car->isLive()) car = mc;
    ASSERT_NE(car, nullptr);
    for (auto* ap : engine.scene().all<content::Autopilot>()) ap->enabled = false;
    // Head-on into the car on its own path.
    placeBus(car->car->transform.position(), game::at(car->cubes, car->indexCube)->transform.position(), 14.0f);
    drive(1.0f);
    ASSERT_TRUE(runUntil([] { return game::crash::carCrash; }, 10)) << "no crash into the car";
    EXPECT_EQ(rec->started("crashThud"), 1);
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
    // A second look, two seconds later, catches a loop that is started again after the silence.
    seconds(2.0);
    EXPECT_FALSE(playing("engine")) << "nothing starts again";
}

}  // namespace
}  // namespace scenario

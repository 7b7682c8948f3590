// Which sounds a driven bus asks for, when, and how loud: the level's sound rig on a real bus
// and physics, heard through the recording backend.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "content/assets/BusSoundRig.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/openDoor.h"
#include "game/presentation/BusSounds.h"
#include "game/play/LevelManager.h"
#include "game/play/SoundControl.h"
#include "game/play/crash.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/vehicle/VehicleController.h"
#include "game/world/BusControl.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::RecordingAudio;

// Builds a small drivable level and keeps raw pointers into it. They are set by level(), so each
// test calls that first, after storing any preference the level should start with.
class BusSoundsTest : public testing_support::SceneFixture {
protected:
    RecordingAudio* rec = nullptr;
    game::VehicleController* vc = nullptr;
    game::BusSounds* bs = nullptr;
    game::SoundControl* sc = nullptr;
    game::BusControl* bc = nullptr;

    void level(bool water = false) {
        // The engine takes ownership of the backend, so the pointer is kept before the move. The
        // backend goes in before the scene is built, so that music set to play on awake is
        // recorded too.
        auto r = std::make_unique<RecordingAudio>();
        rec = r.get();
        engine.setAudioBackend(std::move(r));
        build([&](engine::Scene& s) {
            GameObject& ground = s.create("Ground");
            // The box is 0.2 thick and centred at -0.1, which puts its top, the road surface, at
            // height 0.
            ground.addComponent<engine::BoxCollider>().size = {2000, 0.2f, 2000};
            ground.transform.localPosition = {0, -0.1f, 0};
            GameObject& bus = s.create("Bus");
            bus.tag = "Player";
            vc = &game::VehicleController::equip(bus, 0);
            GameObject& cam = s.create("Camera", &bus);
            cam.addComponent<engine::Camera>();
            cam.transform.localPosition = {0, 3, -8};
            if (water) {
                GameObject& w = s.create("Water");
                w.tag = "Water";
                w.transform.localPosition = {-60, 0, 0};
            }
            GameObject& signals = s.create("Signals");
            bc = &signals.addComponent<game::BusControl>();
            for (int i = 0; i < 4; ++i) {
                bc->leftLight.push_back(&s.create("L", &signals));
                bc->rightLight.push_back(&s.create("R", &signals));
                bc->leftLight.back()->setActive(false);
                bc->rightLight.back()->setActive(false);
            }
            GameObject& sound = s.create("Sound");
            sc = &sound.addComponent<game::SoundControl>();
            sc->bgSource = &s.create("Music", &sound).addComponent<engine::AudioSource>();
            // The samples are silence: the tests read the volume of the recorded voice, not what
            // it would sound like.
            auto music = std::make_shared<engine::AudioClip>();
            music->name = "music";
            music->samples.assign(44100, 0.0f);
            sc->bgSource->clip = music;
            sc->bgSource->loop = true;
            sc->bgSource->volume = 0.5f;
            sc->bgSource->playOnAwake = true;
            bs = &content::addBusSounds(s, sound);
        });
        frames(30);  // settle on the suspension
    }
    // The voice of a looping clip now sounding, or null.
    const RecordingAudio::Voice* loop(const std::string& clip) const {
        // Of several voices with the same clip the last one listed is taken.
        auto v = rec->playing(clip);
        return v.empty() ? nullptr : v.back();
    }
    // The size of the speed only, so reversing counts as moving; a test that cares about direction
    // reads speedKmh() itself.
    float speed() const { return std::abs(vc->speedKmh()); }
    // Gives up after 1200 frames, so a bus that cannot reach the speed does not hang the test; the
    // caller checks the speed afterwards. The throttle is released on return and must be pressed
    // again if it is still wanted.
    void driveTo(float kmh) {
        engine.input().setKey(Key::Up, true);
        for (int i = 0; i < 1200 && speed() < kmh; ++i) frames(1);
        engine.input().setKey(Key::Up, false);
    }
};

TEST_F(BusSoundsTest, EngineRevsWithSpeedThenHardBrakingSquealsAStopHissesOnceAndBackingUpBeeps) {
    level();
    const auto* idle = loop("engine");
    ASSERT_TRUE(idle);
    // Copied as numbers because the same voice is changed while it plays, so reading through the
    // pointer later would not give the idle values.
    float idlePitch = idle->pitch, idleVolume = idle->volume;
    EXPECT_NEAR(idlePitch, bs->config.idlePitch, 0.02f);
    EXPECT_FALSE(loop("reverseBeep"));

    engine.input().setKey(Key::Up, true);
    frames(1);
    EXPECT_GT(loop("engine")->volume, idleVolume) << "throttle alone is louder";
    driveTo(40);
    ASSERT_GE(speed(), 40.0f);
    engine.input().setKey(Key::Up, true);
    frames(1);
    EXPECT_GT(loop("engine")->pitch, idlePitch + 0.3f);
    EXPECT_EQ(rec->started("engine"), 1) << "one engine voice, changed as it plays";
    EXPECT_FALSE(loop("tyreSqueal"));
    engine.input().setKey(Key::Up, false);

    engine.input().setKey(Key::Down, true);
    frames(1);
    EXPECT_TRUE(loop("tyreSqueal")) << "full brakes at 40 km/h";
    // The bus is still rolling here; the hiss belongs to the stop, and is counted after the loop
    // below.
    EXPECT_EQ(rec->started("brakeHiss"), 0);
    for (int i = 0; i < 600 && speed() > 0.5f; ++i) frames(1);
    EXPECT_FALSE(loop("tyreSqueal"));
    EXPECT_EQ(rec->started("brakeHiss"), 1);
    EXPECT_NEAR(loop("engine")->pitch, idlePitch, 0.05f);

    // Brake still held at a standstill: the bus backs up, beeping.
    frames(120);
    // Backing up shows as a negative speed, which speed() would hide.
    ASSERT_LT(vc->speedKmh(), -1.0f);
    EXPECT_TRUE(loop("reverseBeep"));
    engine.input().setKey(Key::Down, false);
    engine.input().setKey(Key::Space, true);
    frames(120);
    EXPECT_FALSE(loop("reverseBeep"));
}

TEST_F(BusSoundsTest, HornDoorsCrashFootstepsAndWeatherEachSoundWhenTheirMomentComes) {
    // Stored before the level is built so that it starts in rain; the end of the test changes it
    // while the level runs.
    prefs().setInt(game::keys::Mode, 4);  // rain
    level();
    EXPECT_TRUE(loop("town"));
    EXPECT_TRUE(loop("rain"));
    EXPECT_EQ(rec->started("harbour"), 0) << "no water, no gulls";

    engine.input().setKey(Key::H, true);
    frames(1);
    EXPECT_TRUE(loop("horn"));
    engine.input().setKey(Key::H, false);
    frames(1);
    EXPECT_FALSE(loop("horn"));

    // Raised by hand, as the scene has no door or passengers. One event must give one door sound
    // and one chime.
    game::openDoor::opened.raise();
    frames(2);
    EXPECT_EQ(rec->started("door"), 1);
    EXPECT_EQ(rec->started("doorChime"), 1);

    bc->leftLightOn();
    // Half a second ends between the change at 0.4 s and the next at 0.6 s, giving three ticks.
    // Four lamps hang on each side, yet a change ticks once, not four times.
    seconds(0.5);  // lit at once, dark at 0.2 s, lit again at 0.4 s
    EXPECT_EQ(rec->started("tick"), 3);
    bc->leftLightOff();
    frames(2);
    // The lamps are lit at 0.5 s, so switching off is one more change and brings the count from 3
    // to 4.
    EXPECT_EQ(rec->started("tick"), 4) << "and the relay lets go";

    game::movePerson::isMove = true;
    frames(1);
    EXPECT_TRUE(loop("footsteps"));
    game::movePerson::isMove = false;
    frames(1);
    EXPECT_FALSE(loop("footsteps"));

    using Struck = game::crash::Struck;
    engine::GameObject& struck = engine.scene().create("Struck");
    game::crash::hits.raise(Struck::Water, struck);
    frames(3);
    EXPECT_EQ(rec->started("crashThud"), 0) << "the water does not thud";
    EXPECT_EQ(rec->started("waterSplash"), 1) << "it splashes";
    // Both hits are raised before the next frame, so neither may swallow the other.
    game::crash::hits.raise(Struck::Car, struck);
    game::crash::hits.raise(Struck::Person, struck);
    frames(3);
    EXPECT_EQ(rec->started("crashThud"), 2) << "a car and a person hit in one frame thud twice";
    game::crash::hits.raise(Struck::Car, struck);
    frames(3);
    EXPECT_EQ(rec->started("crashThud"), 2) << "a level thuds only for its first hit of each kind";

    prefs().setInt(game::keys::Mode, 0);
    frames(1);
    EXPECT_FALSE(loop("rain"));
}

// The harbour sound must lean to one side and fade with distance, while the town sounds equal in
// both ears.
TEST_F(BusSoundsTest, GullsComeFromTheWaterAndTheTownHasNoPlace) {
    level(/*water=*/true);
    const auto* gulls = loop("harbour");
    ASSERT_TRUE(gulls);
    // The water lies to the bus's right (-X) and 60 m off.
    EXPECT_GT(gulls->right, gulls->left + 0.3f);
    EXPECT_LT(gulls->volume, 0.6f);
    EXPECT_FLOAT_EQ(loop("town")->left, loop("town")->right);
}

TEST_F(BusSoundsTest, SavedVolumesScaleMusicAndEffectsApartAndBadOnesMeanTheDefault) {
    level();
    float engineFull = loop("engine")->volume, musicFull = loop("music")->volume;
    // With the default setting the music plays at its source's own 0.5, so a setting of 0.2 must
    // give 0.5 * 0.2 = 0.1 below.
    EXPECT_FLOAT_EQ(musicFull, 0.5f);
    game::chooseEffectsVolume(prefs(), 0.5f);
    game::chooseMusicVolume(prefs(), 0.2f);
    frames(2);
    EXPECT_NEAR(loop("engine")->volume, engineFull * 0.5f, 1e-3);
    EXPECT_NEAR(loop("music")->volume, 0.1f, 1e-4);

    // Written straight into the store, past the choose functions, as a damaged or hand-edited
    // store might hold them. Both voices must return to their full volumes, not to silence or to a
    // clamped limit.
    prefs().setInt(game::keys::EffectsVolume, 500);  // out of range: the settings file's 1.0
    prefs().setInt(game::keys::MusicVolume, -3);
    frames(2);
    EXPECT_NEAR(loop("engine")->volume, engineFull, 1e-3);
    EXPECT_FLOAT_EQ(loop("music")->volume, 0.5f);
}

TEST_F(BusSoundsTest, FromTheOutcomeOnNothingStartsAndAfterTheMuteAllStaysSilent) {
    level();
    // The horn is already sounding when the outcome comes, so the test can tell stopping a sound,
    // which still works, from starting one, which does not.
    engine.input().setKey(Key::H, true);
    frames(1);
    ASSERT_TRUE(loop("horn"));
    game::LevelManager::isFail = true;
    frames(1);
    EXPECT_TRUE(loop("engine")) << "the bus idles on until the mute";
    engine.input().setKey(Key::H, false);
    frames(1);
    EXPECT_FALSE(loop("horn")) << "a released horn still stops";
    engine.input().setKey(Key::H, true);
    game::openDoor::opened.raise();
    frames(1);
    EXPECT_FALSE(loop("horn"));
    EXPECT_EQ(rec->started("door"), 0);
    sc->mute();
    game::LevelManager::isFail = false;  // a later scene's reset must not wake this one
    // The horn key is still held from before the mute, so with the fail flag lowered only the mute
    // keeps the horn quiet.
    frames(10);
    for (const char* clip : {"engine", "town", "music", "horn"}) EXPECT_FALSE(loop(clip)) << clip;
    EXPECT_FALSE(bs->engineSound->clip->rendered()) << "a recording backend never needs the samples";
}

}  // namespace

// The bus and the world as they sound while driving: engine, reversing beep, brakes, tyres, horn,
// doors, indicator relay, crash, splash, passengers' footsteps, rain and the town or harbour around, heard from the camera.
#pragma once
#include <memory>

#include "game/shared/Common.h"

namespace game {

class BusControl;
class VehicleController;

// Lives on the level's sound object beside SoundControl. The builder gives it one source per
// sound (its clip set; loops looping); every source but the town's and the rain's is spatial and
// is moved to where its sound comes from each frame. Once the level is won or lost nothing here
// starts again (a held horn still stops): SoundControl's mute is the last word.
class BusSounds : public Component {
public:
    struct Config {
        float idlePitch = 0.7f;       // engine at a standstill, no throttle
        float topPitch = 1.6f;        // at the model's top speed
        float throttlePitch = 0.15f;  // added under full throttle
        float idleVolume = 0.35f;
        float throttleVolume = 0.35f;  // added under full throttle
        float speedVolume = 0.3f;      // added at top speed
        float reverseKmh = 1.0f;       // backing up faster than this beeps
        float hissAfterKmh = 8.0f;     // a stop from at least this fast lets the brakes hiss
        float stoppedKmh = 1.0f;
        float squealKmh = 25.0f;   // hard braking above this squeals
        float squealBrake = 0.6f;  // brake pedal share that counts as hard
    };
    Config config;

    engine::AudioSource* engineSound = nullptr;    // loops
    engine::AudioSource* reverseSound = nullptr;   // loops
    engine::AudioSource* squealSound = nullptr;    // loops
    engine::AudioSource* hornSound = nullptr;      // loops
    engine::AudioSource* footstepSound = nullptr;  // loops
    engine::AudioSource* rainSound = nullptr;      // loops
    engine::AudioSource* townSound = nullptr;      // loops
    engine::AudioSource* harbourSound = nullptr;   // loops, placed at the level's water
    engine::AudioSource* effectSound = nullptr;    // one-shots at the bus
    engine::UIButton* hornButton = nullptr;        // sounds while held, as the H key does
    std::shared_ptr<const engine::AudioClip> brakeHissClip, doorClip, chimeClip, crashClip, splashClip, tickClip;

    // The engine's note for a speed share (0 … 1 of the model's top speed) and a throttle (0 … 1).
    float enginePitch(float speedShare, float throttle) const;
    float engineVolume(float speedShare, float throttle) const;

    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    VehicleController* bus() const;
    bool levelOver() const;
    // Starts only while the level runs; stops always.
    void want(engine::AudioSource* s, bool on);
    void oneShot(const std::shared_ptr<const engine::AudioClip>& clip, const glm::vec3& at, float share = 1.0f);
    void place(engine::AudioSource* s, const glm::vec3& at);
    void findWater();
    void indicatorTick(const glm::vec3& where);

    bool armedForHiss_ = false;
    // Told by the door and the crash detector; played at this component's own update, at the bus.
    engine::Subscription doorsOpened_, struck_;
    bool doorsPending_ = false;
    int thudsPending_ = 0;
    bool splashPending_ = false;
    // A level thuds once for its first car hit and once for its first person hit.
    bool heardCar_ = false, heardPerson_ = false;
    bool over_ = false;
    GameObject* water_ = nullptr;
    BusControl* signals_ = nullptr;
    bool lampLit_ = false;
    double nextWaterLook_ = 0.0;
};

// Plays `s` while `on`, stops it otherwise; a source already in the wanted state is left alone.
void keepPlaying(engine::AudioSource* s, bool on);

}  // namespace game

// What a source asks of the backend: channel volumes, distance, side and pitch.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace {

using engine::AudioSource;
using engine::AudioSystem;
using engine::RecordingAudio;

class AudioMixTest : public testing_support::EngineFixture {
protected:
    RecordingAudio* rec = nullptr;
    AudioSource* src = nullptr;
    std::shared_ptr<engine::AudioClip> clip = std::make_shared<engine::AudioClip>();

    // The backend goes in before the scene is built, so the source plays into the recorder from
    // the start.
    void SetUp() override {
        auto r = std::make_unique<RecordingAudio>();
        // The raw pointer is taken before the move empties `r`; from then on the engine owns the
        // recorder and `rec` only looks at it.
        rec = r.get();
        engine.setAudioBackend(std::move(r));
        clip->name = "hum";
        clip->sampleRate = 100;
        // 1000 samples at 100 per second last 10 s.
        clip->samples.assign(1000, 0.0f);
        withoutPhysics();
        build([&](engine::Scene& s) { src = &s.create("Src").addComponent<AudioSource>(); });
        frames(1);
        src->clip = clip;
        src->loop = true;
        src->volume = 0.8f;
    }
    // The voice started last. At least one play must have come first, since back() on an empty
    // vector is undefined, and a later play makes this return a different voice.
    const RecordingAudio::Voice& voice() const { return rec->voices.back(); }
    // Moves the source, then runs a frame so that the new position reaches the voice that is
    // already playing.
    void at(glm::vec3 p) {
        src->gameObject().transform.localPosition = p;
        frames(1);
    }
};

TEST_F(AudioMixTest, ChannelVolumesScaleTheirOwnSourcesOnlyAndReachPlayingVoices) {
    // Set before play(), so the first check covers a voice's starting volume; the later ones cover
    // changes picked up by a frame. With the source on Music the result is 0.8 * 0.25 = 0.2.
    engine.audio().setChannelVolume(AudioSystem::Channel::Music, 0.25f);
    src->play();
    EXPECT_FLOAT_EQ(voice().volume, 0.8f) << "an effect ignores the music's volume";
    src->channel = AudioSystem::Channel::Music;
    frames(1);
    EXPECT_FLOAT_EQ(voice().volume, 0.2f);
    engine.audio().setChannelVolume(AudioSystem::Channel::Music, 3.0f);  // held to 0 … 1
    frames(1);
    EXPECT_FLOAT_EQ(voice().volume, 0.8f);
    engine.audio().setChannelVolume(AudioSystem::Channel::Effects, 0.5f);
    src->channel = AudioSystem::Channel::Effects;
    // Three factors multiply: source 0.8, Effects channel 0.5 and one-shot share 0.5 give 0.2. No
    // frame runs in between, so the new voice must have the right volume at its start.
    src->playOneShot(clip, 0.5f);
    EXPECT_FLOAT_EQ(voice().volume, 0.2f) << "a one-shot keeps its own share on top";
}

TEST_F(AudioMixTest, SpatialSourceFadesWithDistanceAndPansToItsSide) {
    src->spatial = true;
    src->nearDistance = 5.0f;
    src->farDistance = 25.0f;
    engine.audio().setListener({{0, 0, 0}, {-1, 0, 0}});
    struct Case {
        glm::vec3 pos;
        float gain;  // share of the source's volume
        bool louderRight, louderLeft;
    };
    // Between near and far the gain is ((far - d) / (far - near)) squared: at 15 that is (10 /
    // 20)² = 0.25, so the voice plays at 0.8 * 0.25 = 0.2. The side cases sit 4 away, inside the
    // near distance, so panning is checked at full gain.
    const Case cases[] = {
        {{0, 0, 3}, 1.0f, false, false},    // ahead, within the near distance
        {{0, 0, 15}, 0.25f, false, false},  // half way out: squared fall-off
        {{0, 0, 40}, 0.0f, false, false},   // beyond the far distance
        {{-4, 0, 0}, 1.0f, true, false},    // -X is the listener's right
        {{4, 0, 0}, 1.0f, false, true},
    };
    src->play();
    for (const Case& c : cases) {
        // Folds the position into one number for the failure message, such as -400 for the source
        // at x = -4.
        SCOPED_TRACE(c.pos.x * 100 + c.pos.z);
        at(c.pos);
        EXPECT_NEAR(voice().volume, 0.8f * c.gain, 1e-4);
        // The margin of 0.5 asks for a clear lean to one side; a centred or silent source must
        // satisfy neither comparison.
        EXPECT_EQ(voice().right > voice().left + 0.5f, c.louderRight);
        EXPECT_EQ(voice().left > voice().right + 0.5f, c.louderLeft);
        EXPECT_LE(std::max(voice().left, voice().right), 1.0f);
    }
    at({0, 0, 3});
    EXPECT_FLOAT_EQ(voice().left, 1.0f) << "straight ahead is full in both ears";
    EXPECT_FLOAT_EQ(voice().right, 1.0f);
}

TEST_F(AudioMixTest, PitchGoesToEveryVoiceAndToLaterOnes) {
    src->play();
    src->setPitch(1.5f);
    EXPECT_FLOAT_EQ(voice().pitch, 1.5f);
    // A second play() stops the voice it replaces, but the recorder keeps both, so voices[0] can
    // still be inspected.
    src->play();  // a fresh voice starts at the source's pitch
    EXPECT_EQ(rec->voices.size(), 2u);
    EXPECT_TRUE(rec->voices[0].stopped);
    EXPECT_FLOAT_EQ(voice().pitch, 1.5f);
}

}  // namespace

// End sounds and the silence after them, and the mode-5 music.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "game/play/SoundControl.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using game::SoundControl;

// Builds a small scene of silent sources around one SoundControl, then raises the static fail, win
// and mode-5 flags and steps frames to see what plays. The requests travel only through those
// flags, so a test sets them after SetUp, because start() clears two of them. Clips hold zero
// samples at 100 per second, so a 60 s clip is just 6000 floats with a real length. The sources
// fall into groups: the music, the two end sounds, a looping engine and one on an inactive object.
std::shared_ptr<engine::AudioClip> clip(const char* name, double seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->sampleRate = 100;
    c->samples.assign(static_cast<size_t>(seconds * 100), 0.0f);
    return c;
}

class SoundControlTest : public testing_support::SceneFixture {
protected:
    SoundControl* sc = nullptr;
    AudioSource *bg = nullptr, *failSrc = nullptr, *winSrc = nullptr, *engineSound = nullptr, *offstage = nullptr;
    std::shared_ptr<engine::AudioClip> bgClip = clip("music", 60), modeClip = clip("snow", 60);

    void SetUp() override {
        build([this](engine::Scene& s) {
            auto source = [&](const char* n) { return &s.create(n).addComponent<AudioSource>(); };
            bg = source("Music");
            bg->clip = bgClip;
            bg->loop = true;
            failSrc = source("FailSound");
            winSrc = source("WinSound");
            engineSound = source("BusEngine");
            engineSound->clip = clip("engine", 10);
            engineSound->loop = true;
            offstage = source("OtherBus");
            offstage->clip = clip("idle", 10);
            sc = &s.create("Sound").addComponent<SoundControl>();
            sc->bgSource = bg;
            sc->failSource = failSrc;
            sc->winSource = winSrc;
            sc->failClip = clip("fail", 5.0);  // longer than the 2.7 s before the silence
            sc->winClip = clip("win", 5.0);
            sc->bgClip1 = modeClip;
        });
        frames(1);
        bg->play();
        engineSound->play();
        offstage->play();
        // Deactivated only after play(), so the source belongs to the scene and was started, yet
        // its object is not live. The list gathered for the silence must leave it out.
        offstage->gameObject().setActive(false);
    }
};

TEST_F(SoundControlTest, LevelStartClearsTheEndRequestsButNotTheModeMusic) {
    SoundControl::failAudioBool = SoundControl::winAudioBool = SoundControl::isMode5 = true;
    sc->start();
    EXPECT_FALSE(SoundControl::failAudioBool);
    EXPECT_FALSE(SoundControl::winAudioBool);
    EXPECT_TRUE(SoundControl::isMode5);
}

TEST_F(SoundControlTest, FailAndWinInOneFrameFailFirstThenWinThenSilenceAfterTwoPointSevenSeconds) {
    SoundControl::failAudioBool = true;
    SoundControl::winAudioBool = true;
    frames(1);
    EXPECT_TRUE(failSrc->isPlaying());
    // Both flags were up, but one frame serves one request: the win flag stays raised and is taken
    // on the next frame.
    EXPECT_FALSE(winSrc->isPlaying());
    EXPECT_TRUE(bg->isPaused());
    EXPECT_TRUE(SoundControl::winAudioBool);
    frames(1);
    EXPECT_TRUE(winSrc->isPlaying());
    EXPECT_FALSE(SoundControl::winAudioBool);
    // The two frames already run are subtracted, which brings the total to 2.7 s, or 162 frames.
    // The fail was taken in frame 1, so frame 163 is the first that lies 2.7 s after it.
    seconds(2.7 - 2.0 / 60);
    EXPECT_TRUE(failSrc->isPlaying());
    EXPECT_TRUE(engineSound->isPlaying());
    frames(1);  // 2.7 s after the fail request
    for (AudioSource* s : {bg, failSrc, winSrc, engineSound}) EXPECT_FALSE(s->isPlaying()) << s->gameObject().name;
    EXPECT_EQ(sc->music.size(), 4u);  // only live objects' sources
    EXPECT_TRUE(std::find(sc->music.begin(), sc->music.end(), offstage) == sc->music.end());
    // Ten more seconds outlast both 5 s end clips. The music and engine loop and would not run out
    // by themselves, so quiet here means nothing restarted them.
    seconds(10.0);
    for (AudioSource* s : {bg, failSrc, winSrc, engineSound}) EXPECT_FALSE(s->isPlaying()) << s->gameObject().name;
}

TEST_F(SoundControlTest, ModeFiveRequestRestartsTheMusicWithItsClip) {
    // Moves the music well past its start, so a position under 0.02 s, little more than one 1/60 s
    // frame, proves a restart and not just a changed clip.
    seconds(3.0);
    SoundControl::isMode5 = true;
    frames(1);
    EXPECT_EQ(bg->clip, modeClip);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_LT(bg->position(), 0.02);
    EXPECT_FALSE(SoundControl::isMode5);
}

}  // namespace

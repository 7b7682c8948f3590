// Clips made on demand: known length up front, rendered once, never by the null backend.
#include <gtest/gtest.h>

#include <thread>

#include "engine/EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace {

// Renders are counted on the fixture rather than the clip, so a test can tell "never asked" from
// "asked twice".
class AudioClipTest : public testing_support::EngineFixture {
protected:
    int renders = 0;
    // Works at 100 samples per second: lazyClip(0.5) declares 50 frames, and its callback returns
    // 57 samples that pcm() has to trim. The callback writes through `this`, so it must not run
    // after the fixture is gone.
    std::shared_ptr<engine::AudioClip> lazyClip(double seconds) {
        auto c = std::make_shared<engine::AudioClip>();
        c->sampleRate = 100;
        c->frames = static_cast<std::size_t>(seconds * 100);
        c->render = [this, n = c->frames] {
            ++renders;
            return std::vector<float>(n + 7, 0.5f);  // a render that overshoots is cut to length
        };
        return c;
    }
};

TEST_F(AudioClipTest, NullBackendPlaysItsLengthWithoutRenderingAndTheFirstRealUseRendersOnce) {
    auto clip = lazyClip(0.5);
    engine::AudioSource* src = nullptr;
    withoutPhysics();
    build([&](engine::Scene& s) { src = &s.create("Src").addComponent<engine::AudioSource>(); });
    frames(1);
    src->playOneShot(clip);
    // A frame is 1/60 s: 20 frames reach 0.33 s of the 0.5 s clip, and the next 20 pass its end.
    frames(20);
    EXPECT_TRUE(src->isPlaying());
    frames(20);
    EXPECT_FALSE(src->isPlaying()) << "a 0.5 s clip is over after 40 frames";
    EXPECT_EQ(renders, 0);
    EXPECT_FALSE(clip->rendered());

    // Two threads ask for the samples at once. `renders` is a plain int, so it is read only after
    // join().
    std::thread other([&] { clip->pcm(); });
    const auto& pcm = clip->pcm();
    other.join();
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(clip->rendered());
    EXPECT_EQ(pcm.size(), clip->frames);
    EXPECT_EQ(clip->pcm().data(), pcm.data()) << "made once, then shared";
}

}  // namespace

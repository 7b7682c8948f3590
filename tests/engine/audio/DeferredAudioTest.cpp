// A sound device opened late (a browser's first touch): what was asked for meanwhile plays
// when it opens, as it was last set; later voices are the device's own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/DeferredAudio.h"

namespace {

using engine::AudioClip;
using engine::DeferredAudio;
using engine::RecordingAudio;

// Only the names are filled in, because a RecordingAudio voice carries its clip's name and the
// checks below tell voices apart by it.
struct Clips {
    AudioClip music, click, door;
    Clips() {
        music.name = "music";
        click.name = "click";
        door.name = "door";
    }
};

TEST(DeferredAudio, VoicesAskedForBeforeTheDeviceOpensStartOnItAsLastSet) {
    Clips c;
    DeferredAudio a;
    auto music = a.start(c.music, true, 0.5f);
    auto door = a.start(c.door, false, 1.0f);
    auto click = a.start(c.click, false, 1.0f);
    // The id must be non-zero while no device exists yet, since the calls below address the
    // waiting voices by it.
    ASSERT_NE(music, 0u);
    a.setVolume(music, 0.25f);
    a.setPitch(music, 1.5f);
    a.setPan(music, 0.2f, 0.9f);
    a.setPaused(door, true);
    a.stop(click);  // gone before anything could be heard
    // Paired with the pause on door alone to keep the two apart: after opening, door's own flag is
    // set while music's stays false.
    a.setMasterPaused(true);
    EXPECT_FALSE(a.opened());
    EXPECT_STREQ(a.name(), "deferred");

    auto device = std::make_unique<RecordingAudio>();
    // Taken before the move, because open() takes over the pointer; the object itself stays where
    // it is, so the reference can still be read afterwards.
    RecordingAudio& heard = *device;
    a.open(std::move(device));
    EXPECT_TRUE(a.opened());
    EXPECT_STREQ(a.name(), "recording");
    // Three starts less the stopped click leave two voices, in the order they were asked for.
    ASSERT_EQ(heard.voices.size(), 2u);
    EXPECT_EQ(heard.voices[0].clip, "music");
    EXPECT_TRUE(heard.voices[0].loop);
    EXPECT_FLOAT_EQ(heard.voices[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(heard.voices[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(heard.voices[0].left, 0.2f);
    EXPECT_FLOAT_EQ(heard.voices[0].right, 0.9f);
    EXPECT_EQ(heard.voices[1].clip, "door");
    EXPECT_TRUE(heard.voices[1].paused);
    EXPECT_FALSE(heard.voices[0].paused);

    // The ids handed out while waiting still reach their voices, and new ones are the device's.
    a.setVolume(music, 0.75f);
    EXPECT_FLOAT_EQ(heard.voices[0].volume, 0.75f);
    a.stop(music);
    EXPECT_TRUE(heard.voices[0].stopped);
    a.stop(music);  // twice is harmless
    auto later = a.start(c.click, false, 1.0f);
    a.setVolume(later, 0.1f);
    ASSERT_EQ(heard.voices.size(), 3u);
    EXPECT_FLOAT_EQ(heard.voices[2].volume, 0.1f);
    EXPECT_FALSE(heard.voices[1].stopped);
    a.open(std::make_unique<RecordingAudio>());  // a second device is refused
    // This start shows which device is in use: the first one grows from three voices to four, so
    // the second never took its place.
    a.start(c.door, false, 1.0f);
    EXPECT_EQ(heard.voices.size(), 4u);
}

TEST(DeferredAudio, WaitingClipsAreRenderedOneAtATime) {
    int renders = 0;
    auto lazy = [&renders](const char* name) {
        auto c = std::make_unique<AudioClip>();
        c->name = name;
        c->frames = 4;
        // The clip has no samples until this runs, and both clips raise the same counter, so
        // renders is the total over the whole test.
        c->render = [&renders] {
            ++renders;
            return std::vector<float>(4, 0.5f);
        };
        return c;
    };
    auto music = lazy("music"), door = lazy("door");
    DeferredAudio a;
    a.start(*music, true, 1.0f);
    a.start(*door, false, 1.0f);
    a.start(*door, false, 1.0f);
    // Three voices wait on two clips: the first call renders one, the second call the other, and
    // the third finds nothing left and returns false.
    EXPECT_TRUE(a.warmOne());
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(a.warmOne());
    EXPECT_FALSE(a.warmOne()) << "a clip two voices share is made once";
    EXPECT_EQ(renders, 2);
    EXPECT_TRUE(music->rendered() && door->rendered());
}

TEST(DeferredAudio, AWaitKeepsEveryLoopButOnlyTheLatestOneShots) {
    Clips c;
    DeferredAudio a;
    a.start(c.music, true, 1.0f);
    // The volume doubles as a serial number. With five starts over the limit, volumes 0 to 4 are
    // dropped and the oldest one kept has volume 5, right behind the loop at index 0.
    for (std::size_t i = 0; i < DeferredAudio::kKeptOneShots + 5; ++i) a.start(c.click, false, float(i));
    auto device = std::make_unique<RecordingAudio>();
    RecordingAudio& heard = *device;
    a.open(std::move(device));
    ASSERT_EQ(heard.voices.size(), DeferredAudio::kKeptOneShots + 1);
    EXPECT_EQ(heard.voices[0].clip, "music");
    EXPECT_FLOAT_EQ(heard.voices[1].volume, 5.0f) << "the oldest one-shots are the ones dropped";
}

}  // namespace

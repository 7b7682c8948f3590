// The synthesised clips and procedural textures: lengths, levels, seamless loops and tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/assets/Sounds.h"
#include "content/assets/Textures.h"

namespace {

using ClipFn = std::function<std::shared_ptr<engine::AudioClip>()>;

// The average jump between neighbouring samples, used as the measure of an ordinary step. It
// divides by the count less one, so the clip needs at least two samples.
double meanStep(const std::vector<float>& s) {
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
    return sum / double(s.size() - 1);
}

// One clip with the range its length must fall in. The loops flag chooses which test its two ends
// get: joining each other, or fading to near silence.
struct ClipCase {
    const char* name;
    ClipFn make;
    double minSeconds, maxSeconds;
    bool loops;
};

class SoundsTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SoundsTest, ClipIsAudibleInRangeAndJoinsCleanly) {
    const ClipCase& c = GetParam();
    auto clip = c.make();
    ASSERT_TRUE(clip);
    // Compares pointers, not samples: a second call must hand back the same clip.
    EXPECT_EQ(clip, c.make()) << "made once and shared";
    EXPECT_EQ(clip->sampleRate, 44100);
    // The length is read before pcm() is first called, so it is the promised length that is tested
    // here and then held against the rendered samples.
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    float peak = 0;
    ASSERT_EQ(clip->pcm().size(), clip->frames) << "the length told before rendering is the length played";
    for (float v : clip->pcm()) {
        // Checked before the peak because std::max(peak, v) keeps peak when v is NaN, so a broken
        // sample would otherwise go unnoticed.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f) << "too quiet to hear";
    const auto& s = clip->pcm();
    // The fixed 0.02 leaves room for clips that change little from sample to sample: with a mean
    // step of 0.001 the limit is 4 * 0.001 + 0.02 = 0.024.
    if (c.loops) {
        // The jump from the last sample back to the first is no bigger than an ordinary step.
        EXPECT_LT(std::abs(s.back() - s.front()), 4.0 * meanStep(s) + 0.02);
    } else {
        // A one-shot has silence on both sides of it, so a first or last sample far from zero
        // would be heard as a jump.
        EXPECT_LT(std::abs(s.front()), 0.02f) << "starts with a click";
        EXPECT_LT(std::abs(s.back()), 0.02f) << "ends with a click";
    }
}

// The end sounds must finish before the level silences everything 2.7 s after them.
INSTANTIATE_TEST_SUITE_P(Clips, SoundsTest,
                         ::testing::Values(ClipCase{"win", content::winJingle, 1.0, 2.7, false},
                                           ClipCase{"fail", content::failSting, 1.0, 2.7, false},
                                           ClipCase{"door", content::doorOpen, 0.5, 2.0, false},
                                           ClipCase{"engine", content::engineLoop, 0.3, 4.0, true},
                                           ClipCase{"tick", content::indicatorTick, 0.02, 0.3, false},
                                           ClipCase{"music", content::music, 8.0, 40.0, true},
                                           ClipCase{"snow", content::musicSnow, 8.0, 40.0, true},
                                           ClipCase{"reverseBeep", content::reverseBeep, 0.5, 2.0, true},
                                           ClipCase{"brakeHiss", content::brakeHiss, 0.3, 2.0, false},
                                           ClipCase{"doorChime", content::doorChime, 0.5, 2.0, false},
                                           ClipCase{"horn", content::horn, 0.2, 2.0, true},
                                           ClipCase{"tyreSqueal", content::tyreSqueal, 0.5, 3.0, true},
                                           ClipCase{"crashThud", content::crashThud, 0.3, 2.0, false},
                                           ClipCase{"waterSplash", content::waterSplash, 0.5, 2.0, false},
                                           ClipCase{"footsteps", content::footsteps, 1.0, 4.0, true},
                                           ClipCase{"rain", content::rainOnRoof, 1.0, 8.0, true},
                                           ClipCase{"town", content::townAmbience, 4.0, 20.0, true},
                                           ClipCase{"harbour", content::harbourAmbience, 4.0, 20.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Different lengths are enough to show that the two are separate pieces. As a plain TEST it runs
// once, apart from the cases listed above.
TEST(SoundsTest, TheTwoMusicLoopsDiffer) { EXPECT_NE(content::music()->frames, content::musicSnow()->frames); }

// A texture with tiles false is checked for size and opacity only.
struct TexCase {
    const char* name;
    std::function<std::shared_ptr<engine::Texture>()> make;
    bool tiles;
};

class TexturesTest : public ::testing::TestWithParam<TexCase> {};

// Difference between two texels, summed over RGB.
int diff(const engine::Texture& t, int x0, int y0, int x1, int y1) {
    // Alpha is left out, so the result runs from 0 to 3 * 255 = 765. Texels lie row by row, four
    // bytes each.
    int d = 0;
    for (int k = 0; k < 3; ++k)
        d += std::abs(int(t.rgba[(std::size_t(y0) * t.width + x0) * 4 + k]) -
                      int(t.rgba[(std::size_t(y1) * t.width + x1) * 4 + k]));
    return d;
}

TEST_P(TexturesTest, TextureIsWholeAndTilesWithoutSeams) {
    auto t = GetParam().make();
    ASSERT_TRUE(t);
    // The pixels are filled in on demand, so this call must come before rgba is read directly.
    t->painted();
    ASSERT_GT(t->width, 0);
    ASSERT_GT(t->height, 0);
    ASSERT_EQ(t->rgba.size(), std::size_t(t->width) * t->height * 4);
    // Alpha is every fourth byte, starting at 3. ASSERT stops at the first clear texel instead of
    // reporting each one.
    for (std::size_t i = 3; i < t->rgba.size(); i += 4) ASSERT_EQ(t->rgba[i], 255) << "opaque";
    if (!GetParam().tiles) return;
    // Across the wrap the picture changes no more than between neighbours inside it.
    long seamX = 0, innerX = 0, seamY = 0, innerY = 0;
    // Sums the jump from the last column to the first, and beside it the jump between the two
    // middle columns: at a width of 256, columns 255 and 0 against 127 and 128.
    for (int y = 0; y < t->height; ++y) {
        seamX += diff(*t, t->width - 1, y, 0, y);
        innerX += diff(*t, t->width / 2 - 1, y, t->width / 2, y);
    }
    // The same for top and bottom, with the last row against the first and the two middle rows as
    // the measure.
    for (int x = 0; x < t->width; ++x) {
        seamY += diff(*t, x, t->height - 1, x, 0);
        innerY += diff(*t, x, t->height / 2 - 1, x, t->height / 2);
    }
    // The sums cover one texel pair per row, so the extra term allows 64 per pair over three
    // channels. Without it a texture that is flat in the middle, with an inner sum of 0, would
    // fail on the slightest change at its edge.
    EXPECT_LE(seamX, innerX * 3 + 64 * t->height);
    EXPECT_LE(seamY, innerY * 3 + 64 * t->width);
}

INSTANTIATE_TEST_SUITE_P(Textures, TexturesTest,
                         ::testing::Values(TexCase{"asphalt", content::asphalt, true},
                                           TexCase{"asphaltPlain", content::asphaltPlain, true},
                                           TexCase{"kerb", content::kerb, true}, TexCase{"grass", content::grass, true},
                                           TexCase{"water", content::water, true},
                                           TexCase{"pavement", content::pavement, true},
                                           TexCase{"livery", [] { return content::busLivery(1); }, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tries a negative index, the first index past the end and one far beyond it.
TEST(TexturesTest, LiveryOutsideTheSchemesFallsBackToTheFirst) {
    auto first = content::busLivery(0);
    for (int bad : {-1, content::kLiveryCount, 1000})
        EXPECT_EQ(content::busLivery(bad)->painted().rgba, first->painted().rgba) << bad;
    // Shows that the liveries do differ, without which the equalities above would prove nothing.
    // The loop has already painted first, so its pixels can be read directly.
    EXPECT_NE(content::busLivery(1)->painted().rgba, first->rgba);
}

TEST(TexturesTest, AsphaltCarriesLaneMarks) {
    // Bright paint at the edge lines, dark road between them.
    auto t = content::asphalt();
    t->painted();
    // Brightness as the plain sum of the three colours, 0 to 765. Both coordinates must stay below
    // 1, since 1 would give a column or row past the last.
    auto lum = [&](float u, float v) {
        int x = int(u * t->width), y = int(v * t->height);
        const std::uint8_t* p = &t->rgba[(std::size_t(y) * t->width + x) * 4];
        return p[0] + p[1] + p[2];
    };
    // The limits stand well apart, so shading and grain may vary: above 500 is an average over 166
    // a channel, below 300 an average under 100.
    EXPECT_GT(lum(0.06f, 0.3f), 500);
    EXPECT_LT(lum(0.25f, 0.3f), 300);
    EXPECT_GT(lum(0.5f, 0.25f), 500) << "centre dash";
    EXPECT_LT(lum(0.5f, 0.75f), 300) << "gap between dashes";
}

TEST(TexturesTest, ChannelsRoundHalfAwayFromZeroAndClamp) {
    // Every byte boundary and its float neighbours, where a truncating +0.5 would slip.
    for (int b = 0; b < 255; ++b) {
        // The value halfway between bytes b and b + 1, for example 0.5 / 255 between 0 and 1. The
        // expected byte comes from std::lround on the same float product, which takes an exact
        // half upwards here.
        float half = (b + 0.5f) / 255.0f;
        for (float c : {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)})
            EXPECT_EQ(content::channelByte(c), std::lround(c * 255.0f)) << c;
    }
    struct Case {
        float in;
        int out;
    };
    // NaN needs a row of its own: it compares false with both limits, so a plain std::clamp would
    // let it through.
    for (Case k : {Case{-0.5f, 0}, {0.0f, 0}, {1.0f, 255}, {7.0f, 255}, {NAN, 0}})
        EXPECT_EQ(content::channelByte(k.in), k.out) << k.in;
}

TEST(TexturesTest, TownSurfacesArePaintedOnceButHandedOutAsOwnCopies) {
    auto a = content::roadTexture(), b = content::roadTexture();
    // Must come before the first painted() call on this copy, which fills the pixels.
    EXPECT_TRUE(a->rgba.empty()) << "painted only when first needed: a run without a window needs none";
    EXPECT_EQ(a->painted().rgba, b->painted().rgba);
    EXPECT_EQ(a->rgba.size(), std::size_t(a->width) * a->height * 4);
    // Equal pixels but different ids: each call returns a texture of its own.
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(a->name, "road");
    // Flipping every bit is certain to change the byte, so a fresh copy that matched it would have
    // to share its pixels with this one.
    a->rgba[0] ^= 0xFF;  // one caller recolouring its copy
    EXPECT_NE(content::roadTexture()->painted().rgba[0], a->rgba[0]);
    EXPECT_NE(content::groundTexture(true)->painted().rgba, content::groundTexture(false)->painted().rgba);
}

}  // namespace

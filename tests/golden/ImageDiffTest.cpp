// The golden comparison's tolerance: noise passes, a moved or recoloured picture fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Png.h"
#include "tools/golden/ImageDiff.h"

namespace {

// A sky over a road with a dark bus-sized block: edges for a shift to move.
engine::PixelImage scene(int width = 64, int height = 36, int shift = 0) {
    engine::PixelImage img{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels are row-major, three bytes each: (20, 14) starts at byte (14 * 64 + 20) * 3 =
            // 2748.
            std::uint8_t* p = &img.rgb[(std::size_t(y) * width + x) * 3];
            // A positive shift moves the block right: with 2 it covers columns 22 to 37 instead of
            // 20 to 35. Sky and road stay put.
            bool block = x - shift >= 20 && x - shift < 36 && y >= 14 && y < 26;
            bool road = y >= 24;
            // The block is tested first because its bottom two rows, 24 and 25, overlap the road.
            p[0] = block ? 30 : road ? 70 : 90;
            p[1] = block ? 30 : road ? 70 : 150;
            p[2] = block ? 40 : road ? 75 : 220;
        }
    return img;
}

TEST(ImageDiffTest, IdenticalAndFaintNoisePassLargerChangesFail) {
    engine::PixelImage ref = scene();
    engine::PixelImage noisy = ref;
    // Flipping the low bit moves a byte by one level without wrapping, and a stride of 7 reaches
    // all three channels in turn.
    for (std::size_t i = 0; i < noisy.rgb.size(); i += 7) noisy.rgb[i] = std::uint8_t(noisy.rgb[i] ^ 1);
    engine::PixelImage tinted = ref;  // every pixel 6 levels warmer: under the per-pixel bar
    // Starting at 0 with a stride of 3 touches red alone; its highest value, 90, becomes 96, so
    // nothing wraps.
    for (std::size_t i = 0; i < tinted.rgb.size(); i += 3) tinted.rgb[i] = std::uint8_t(tinted.rgb[i] + 6);
    engine::PixelImage recoloured = ref;  // the bus block repainted
    for (int y = 14; y < 26; ++y)
        for (int x = 20; x < 36; ++x) recoloured.rgb[(std::size_t(y) * 64 + x) * 3] = 200;

    // The braces keep the temporary scene bound to the reference member alive as long as the
    // array; a constructor taking it would leave the reference dangling.
    struct Case {
        const char* name;
        const engine::PixelImage& actual;
        bool passes;
    } cases[] = {{"identical", ref, true},
                 {"one level of noise", noisy, true},
                 {"moved two pixels", scene(64, 36, 2), false},
                 {"tinted all over", tinted, false},
                 {"block recoloured", recoloured, false}};
    for (const auto& c : cases) {
        golden::Comparison r = golden::compare(ref, c.actual);
        EXPECT_EQ(r.passed, c.passes) << c.name << ": " << r.summary;
    }
    EXPECT_EQ(golden::compare(ref, ref).worst, 0);
}

TEST(ImageDiffTest, TheDiffMarksOnlyTheChangedPixels) {
    engine::PixelImage ref = scene(), moved = scene(64, 36, 2);
    golden::Comparison r = golden::compare(ref, moved);
    // The lambda below indexes with a row width of 64, so a different diff size must stop the test
    // first.
    ASSERT_EQ(r.diff.width, 64);
    // The block's left and right edges moved 2 columns each, over its 12 rows.
    EXPECT_EQ(r.differing, 2 * 2 * 12);
    auto red = [&](int x, int y) {
        const std::uint8_t* p = &r.diff.rgb[(std::size_t(y) * 64 + x) * 3];
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    };
    // Column 20 was block and is now sky, while (5, 5) is sky in both pictures.
    EXPECT_TRUE(red(20, 15));
    EXPECT_FALSE(red(5, 5));
}

TEST(ImageDiffTest, ASizeMismatchFailsAndSaysBothSizes) {
    golden::Comparison r = golden::compare(scene(64, 36), scene(128, 72));
    EXPECT_FALSE(r.passed);
    EXPECT_FALSE(r.sameSize);
    EXPECT_EQ(r.summary, "size differs: reference 64x36, actual 128x72");
}

TEST(ImageDiffTest, ReadsBackWhatTheEncoderWroteAndNamesAFileItCannotRead) {
    auto dir = std::filesystem::temp_directory_path() /
               ("qv_image_diff_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    engine::PixelImage img = scene();
    ASSERT_TRUE(engine::writePng(img, dir / "a.png"));
    std::string error;
    auto back = golden::readPng(dir / "a.png", error);
    ASSERT_TRUE(back) << error;
    // PNG is lossless, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(back->rgb, img.rgb);

    // Seven bytes are too few even for the eight-byte PNG signature.
    engine::writeBytes(dir / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    EXPECT_FALSE(golden::readPng(dir / "broken.png", error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace

// Painted words: where the ink lands, how a long name is fitted, and boards without a font.
#include <gtest/gtest.h>

#include <vector>

#include "content/assets/SignText.h"

namespace {

// Every glyph is a solid box as wide as 60% of its advance; the advance scales with the size.
class BoxGlyphs final : public engine::GlyphSource {
public:
    // Code points in the order render() was asked for them, spaces included, because the push
    // comes before the early return for a space.
    std::vector<char32_t> seen;
    bool ready() override { return true; }
    engine::FontMetrics metrics(bool, int px) override { return {px, px * 3 / 4}; }
    int kerning(bool, int, char32_t, char32_t) override { return 0; }
    // At px 20 a letter advances 10 and is a 6 by 10 box, while a space only advances. The max(1,
    // ...) calls keep a box visible at tiny sizes, where px 3 would give width 0.
    bool render(bool, int px, char32_t cp, engine::GlyphImage& out) override {
        seen.push_back(cp);
        out = {};
        out.advance = px / 2;
        if (cp == U' ') return true;
        out.width = std::max(1, px * 3 / 10);
        out.height = std::max(1, px / 2);
        out.top = px / 4;
        out.alpha.assign(std::size_t(out.width) * out.height, 255);
        return true;
    }
};

struct Ink {
    // The limits start inverted so that the first ink pixel replaces them all. With count 0 they
    // mean nothing, so check count before reading them.
    int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// Ink is told by the red byte alone, so it finds text only where the text is high in red and the
// board is not.
Ink inkOf(const engine::Texture& t) {
    t.painted();
    Ink k;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (t.rgba[(std::size_t(y) * t.width + x) * 4] > 128) {
                ++k.count;
                k.minX = std::min(k.minX, x), k.maxX = std::max(k.maxX, x);
                k.minY = std::min(k.minY, y), k.maxY = std::max(k.maxY, y);
            }
    return k;
}

class SignTextTest : public ::testing::Test {
protected:
    std::shared_ptr<BoxGlyphs> glyphs = std::make_shared<BoxGlyphs>();
    void SetUp() override { content::setSignGlyphs(glyphs); }
    // The glyph source is shared by the whole program, so it is cleared here to keep it out of the
    // next test.
    void TearDown() override { content::setSignGlyphs(nullptr); }
};

TEST_F(SignTextTest, ShortWordIsCentredOnTheBoard) {
    auto t = content::paintSign("AB", 128, 32);
    ASSERT_EQ(t->painted().rgba.size(), 128u * 32 * 4);
    Ink k = inkOf(*t);
    ASSERT_GT(k.count, 0);
    EXPECT_NEAR((k.minX + k.maxX) / 2.0, 64, 12) << "centred across";
    EXPECT_NEAR((k.minY + k.maxY) / 2.0, 16, 8) << "centred down";
    EXPECT_EQ(t->rgba[3], 255) << "the board is opaque";
}

TEST_F(SignTextTest, LongNameShrinksToStayInsideTheMargins) {
    content::SignStyle s;
    s.margin = 4;
    // The first fits once shrunk; the second is too long even at the smallest size and is cut.
    for (const char* name : {"Market Square North", "Market Square North Interchange and Depot"}) {
        auto t = content::paintSign(name, 96, 24, s);
        Ink k = inkOf(*t);
        ASSERT_GT(k.count, 0) << name;
        EXPECT_GE(k.minX, s.margin) << name;
        EXPECT_LT(k.maxX, 96 - s.margin) << name;
        // Each box is px / 2 tall, so the span of ink rows stands in for the font size that was
        // chosen.
        EXPECT_LT(k.maxY - k.minY, 24 / 2) << name << ": shrunk, not drawn at the board's height";
    }
}

TEST_F(SignTextTest, RepaintKeepsTheTextureAndBumpsItsVersion) {
    auto t = content::paintSign("One", 64, 16);
    auto id = t->id;
    auto v = t->version;
    // Measured before the repaint, which changes this same texture; it shows that the later count
    // of 0 is the repaint's doing.
    Ink before = inkOf(*t);
    content::repaintSign(*t, "", {});
    EXPECT_EQ(t->id, id);
    EXPECT_GT(t->version, v);
    EXPECT_GT(before.count, 0);
    EXPECT_EQ(inkOf(*t).count, 0) << "an empty name leaves a bare board";
}

TEST_F(SignTextTest, Utf8NamesReachTheFontAsCodePointsAndBadBytesAsReplacement) {
    // Seven bytes make four code points: one byte for G, two for U+00FC, three for U+20AC, and FF,
    // which cannot occur in UTF-8.
    content::paintSign("G\xC3\xBC\xE2\x82\xAC\xFF", 64, 16)->painted();
    std::vector<char32_t> want = {U'G', U'\u00FC', U'\u20AC', U'\uFFFD'};
    ASSERT_GE(glyphs->seen.size(), want.size());
    // Only the tail is compared, since the name may be rendered more than once.
    std::vector<char32_t> last(glyphs->seen.end() - std::ptrdiff_t(want.size()), glyphs->seen.end());
    EXPECT_EQ(last, want);
}

TEST(SignTextNoFont, HeadlessGivesAPlainBoardOfTheAskedSize) {
    content::setSignGlyphs(nullptr);
    content::SignStyle s;
    s.board = {0.0f, 0.0f, 1.0f, 1.0f};
    // Zero and negative sizes must still give a real texture, so the checks use the texture's own
    // width and height. The blue board has no red, which keeps inkOf at 0.
    for (auto [w, h] : {std::pair{64, 16}, std::pair{0, 0}, std::pair{-5, 3}}) {
        auto t = content::paintSign("Station", w, h, s);
        ASSERT_GT(t->width, 0);
        ASSERT_EQ(t->painted().rgba.size(), std::size_t(t->width) * t->height * 4);
        EXPECT_EQ(inkOf(*t).count, 0);
        EXPECT_EQ(t->rgba[2], 255) << "board colour";
    }
}

}  // namespace

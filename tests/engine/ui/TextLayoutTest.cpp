// Word wrap: the same lines a naive re-measure gives, each code point measured once.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextLayout.h"

namespace {

// Calls breakLines with made-up advances and kerning, so line widths can be worked out by hand and
// calls counted. The two helpers convert character by character, which suits only the plain ASCII
// used here.
std::vector<char32_t> cps(const std::string& s) { return {s.begin(), s.end()}; }
std::string str(const std::vector<char32_t>& v) { return {v.begin(), v.end()}; }

TEST(TextLayout, WrapsAtTheLastSpaceThatFitsAndKeepsWidthsExact) {
    // Every letter 10 px, a space 5, and -1 after an 'a' or a space.
    auto advance = [](char32_t c) { return c == U' ' ? 5 : 10; };
    auto kern = [](char32_t a, char32_t) { return a == U'a' || a == U' ' ? -1 : 0; };
    struct Case {
        std::string text;
        float box;
        std::vector<std::string> lines;
    };
    // "ab cd" is 10 + 9 + 5 + 9 + 10 = 43 wide; adding " ef" makes 67, over 60, so the break falls
    // at the second space. A break drops one space only, hence "ab " from the double space.
    const Case cases[] = {
        {"", 100, {""}},
        {"ab cd", 0, {"ab cd"}},
        {"ab cd ef", 60, {"ab cd", "ef"}},
        {"abcdefghij", 30, {"abcdefghij"}},  // one long word is never split
        {"ab\ncd ef", 30, {"ab", "cd", "ef"}},
        {"ab  cd", 40, {"ab ", "cd"}},
        {"x\r\ny", 100, {"x", "y"}},
    };
    for (const Case& c : cases) {
        auto lines = engine::breakLines(cps(c.text), c.box, advance, kern);
        std::vector<std::string> got;
        for (auto& l : lines) {
            got.push_back(str(l.text));
            int w = 0;
            // The first letter of a line has no neighbour before it and takes no kerning. Passing
            // 0 as the second letter works because kern looks only at the first.
            for (std::size_t i = 0; i < l.text.size(); ++i) w += advance(l.text[i]) + (i ? kern(l.text[i - 1], 0) : 0);
            EXPECT_EQ(l.width, w) << c.text << ": line '" << got.back() << "'";
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(TextLayout, ALongTextIsMeasuredOncePerCodePoint) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "word ";
    int measured = 0;
    auto lines = engine::breakLines(
        cps(text), 200, [&](char32_t) { return ++measured, 10; }, [](char32_t, char32_t) { return 0; });
    EXPECT_EQ(measured, int(text.size()));
    // Four words with the spaces between them are 190 wide and a fifth makes 240, so about 500
    // lines are expected.
    EXPECT_GT(lines.size(), 400u);
}

}  // namespace

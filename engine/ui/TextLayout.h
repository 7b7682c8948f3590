// Breaks a label's text into lines that fit its box: explicit breaks, then word wrap.
#pragma once
#include <functional>
#include <vector>

namespace engine {

struct TextLine {
    std::vector<char32_t> text;
    int width = 0;  // pixels, kerning included
};

// Each code point is measured once and each line's width kept as it grows, so the cost is
// linear in the text's length. `boxWidth` <= 0 means no wrapping.
std::vector<TextLine> breakLines(const std::vector<char32_t>& text, float boxWidth,
                                 const std::function<int(char32_t)>& advance,
                                 const std::function<int(char32_t, char32_t)>& kerning);

}  // namespace engine

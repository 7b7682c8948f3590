#include "engine/ui/TextLayout.h"

#include <cstddef>

namespace engine {

std::vector<TextLine> breakLines(const std::vector<char32_t>& text, float boxWidth,
                                 const std::function<int(char32_t)>& advance,
                                 const std::function<int(char32_t, char32_t)>& kerning) {
    std::vector<TextLine> lines(1);
    // The current line's last space: its index, and the line's width just before and after it.
    std::ptrdiff_t space = -1;
    int beforeSpace = 0, afterSpace = 0;
    for (char32_t cp : text) {
        if (cp == U'\r') continue;
        TextLine& line = lines.back();
        if (cp == U'\n') {
            lines.emplace_back();
            space = -1;
            continue;
        }
        int before = line.width;
        if (!line.text.empty()) line.width += kerning(line.text.back(), cp);
        line.width += advance(cp);
        line.text.push_back(cp);
        if (cp == U' ') {
            space = static_cast<std::ptrdiff_t>(line.text.size()) - 1;
            beforeSpace = before;
            afterSpace = line.width;
            continue;
        }
        if (boxWidth <= 0 || float(line.width) <= boxWidth || space < 0) continue;
        // Over the box: the words after the last space start the next line.
        TextLine rest;
        rest.text.assign(line.text.begin() + space + 1, line.text.end());
        rest.width = line.width - afterSpace - kerning(U' ', rest.text.front());
        line.text.resize(static_cast<std::size_t>(space));
        line.width = beforeSpace;
        lines.push_back(std::move(rest));
        space = -1;
    }
    return lines;
}

}  // namespace engine

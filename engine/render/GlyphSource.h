// Where the renderer's text comes from: rasterised glyphs at an exact pixel size. The platform
// layer supplies it (fonts need the windowing library); the renderer only packs the pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct FontMetrics {
    int lineSkip = 0;
    int ascent = 0;
};

// One glyph's coverage, cropped to its inked box.
struct GlyphImage {
    int advance = 0;
    int width = 0, height = 0;        // 0 for a glyph with no ink (a space)
    int left = 0, top = 0;            // ink box from the pen (x) and the line top (y)
    std::vector<std::uint8_t> alpha;  // width * height, rows top first
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // False when no font could be opened: text is then not drawn at all.
    virtual bool ready() = 0;
    virtual FontMetrics metrics(bool bold, int px) = 0;
    virtual int kerning(bool bold, int px, char32_t prev, char32_t cp) = 0;
    // A missing glyph falls back to U+FFFD or '?'; false when even that fails.
    virtual bool render(bool bold, int px, char32_t cp, GlyphImage& out) = 0;
};

}  // namespace engine

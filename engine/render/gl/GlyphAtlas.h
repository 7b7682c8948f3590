// Glyphs rasterised at the exact pixel size they are shown at, packed in one single-channel
// texture, so text is crisp at every size and scale.
#pragma once
#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlyphSource.h"

namespace engine::gl {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
    int width = 0, height = 0;             // ink box in pixels
    int offsetX = 0, offsetY = 0;          // ink box from the pen (x) and the line top (y)
    int advance = 0;
};

using engine::FontMetrics;

// Decodes UTF-8; malformed bytes become U+FFFD instead of being dropped silently.
std::vector<char32_t> decodeUtf8(const std::string& s);

class GlyphAtlas {
public:
    // Without a source (or with one that has no font) no text is drawn.
    explicit GlyphAtlas(std::unique_ptr<GlyphSource> source);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool ready() const { return ok_; }
    // Null when the glyph does not fit this frame (the atlas is emptied at the next beginFrame).
    const Glyph* glyph(bool bold, int px, char32_t cp);
    FontMetrics metrics(bool bold, int px);
    int kerning(bool bold, int px, char32_t prev, char32_t cp);
    void beginFrame();
    GLuint texture() const { return tex_; }

private:
    bool place(int w, int h, int& x, int& y);
    void reset();

    static constexpr int kSize = 2048;
    GLuint tex_ = 0;
    bool ok_ = false;
    std::unique_ptr<GlyphSource> source_;
    bool full_ = false;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace engine::gl

// Glyphs rasterised by SDL2_ttf at the exact pixel size they are shown at, packed in one
// single-channel texture, so text is crisp at every size and scale.
#pragma once
#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf spells it so

namespace engine::gl {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
    int width = 0, height = 0;              // ink box in pixels
    int offsetX = 0, offsetY = 0;           // ink box from the pen (x) and the line top (y)
    int advance = 0;
};

struct FontMetrics {
    int lineSkip = 0;
    int ascent = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD instead of being dropped silently.
std::vector<char32_t> decodeUtf8(const std::string& s);

class GlyphAtlas {
public:
    GlyphAtlas();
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
    TTF_Font* font(bool bold, int px);
    bool place(int w, int h, int& x, int& y);
    void reset();

    static constexpr int kSize = 2048;
    GLuint tex_ = 0;
    bool ok_ = false;
    bool ttf_ = false;
    bool full_ = false;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::string regular_, bold_;
};

}  // namespace engine::gl

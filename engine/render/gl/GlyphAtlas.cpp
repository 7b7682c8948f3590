#include "engine/render/gl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#ifndef QV_FONT_DIR
#define QV_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

#include "engine/core/Log.h"

namespace engine::gl {

std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool bad = len == 0 || i + len > s.size();
        for (int k = 1; !bad && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!bad && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) bad = true;
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

GlyphAtlas::GlyphAtlas() : regular_(QV_FONT_DIR "/DejaVuSans.ttf"), bold_(QV_FONT_DIR "/DejaVuSans-Bold.ttf") {
    if (TTF_Init() != 0) {
        log::warn("text disabled: {}", TTF_GetError());
        return;
    }
    ttf_ = true;
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    std::vector<std::uint8_t> zero(std::size_t(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    // Glyphs are drawn at their own pixel size, so plain bilinear is exact and nothing bleeds.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ok_ = true;
    if (!font(false, 16)) ok_ = false;
}

GlyphAtlas::~GlyphAtlas() {
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (tex_) glDeleteTextures(1, &tex_);
    if (ttf_) TTF_Quit();
}

TTF_Font* GlyphAtlas::font(bool bold, int px) {
    auto key = std::make_pair(bold, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A window dragged through many sizes opens a font per size; keep the set bounded.
    if (fonts_.size() > 48) {
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();  // glyphs already in the atlas stay valid
    }
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), px);
    if (!f) log::warn("font {}: {}", bold ? bold_ : regular_, TTF_GetError());
    else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

FontMetrics GlyphAtlas::metrics(bool bold, int px) {
    TTF_Font* f = ok_ ? font(bold, px) : nullptr;
    if (!f) return {px, px};
    return {TTF_FontLineSkip(f), TTF_FontAscent(f)};
}

int GlyphAtlas::kerning(bool bold, int px, char32_t prev, char32_t cp) {
    TTF_Font* f = ok_ ? font(bold, px) : nullptr;
    return f ? TTF_GetFontKerningSizeGlyphs32(f, prev, cp) : 0;
}

void GlyphAtlas::reset() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
    full_ = false;
}

void GlyphAtlas::beginFrame() {
    if (full_) reset();
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w > kSize || h > kSize) return false;
    if (shelfX_ + w + 1 > kSize) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const Glyph* GlyphAtlas::glyph(bool bold, int px, char32_t cp) {
    if (!ok_) return nullptr;
    std::uint64_t key = (std::uint64_t(cp) << 24) | (std::uint64_t(px & 0x7FFFFF) << 1) | (bold ? 1 : 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;
    TTF_Font* f = font(bold, px);
    if (!f) return nullptr;
    if (!TTF_GlyphIsProvided32(f, cp)) cp = TTF_GlyphIsProvided32(f, 0xFFFD) ? 0xFFFD : U'?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return nullptr;
    Glyph g;
    g.advance = adv;
    SDL_Surface* s = (cp == U' ' || maxx <= minx) ? nullptr : TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (s) {
        // The surface starts at the pen (or at the ink when it reaches left of it) and at the
        // line top; keep only the inked box to save atlas room.
        SDL_LockSurface(s);
        int left = s->w, right = -1, top = s->h, bottom = -1;
        auto alphaAt = [s](int x, int y) {
            return static_cast<std::uint8_t>(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >> 24);
        };
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (alphaAt(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right >= left) {
            int w = right - left + 1, h = bottom - top + 1, ax = 0, ay = 0;
            if (!place(w + 2, h + 2, ax, ay)) {
                full_ = true;
                SDL_UnlockSurface(s);
                SDL_FreeSurface(s);
                return nullptr;
            }
            // One pixel of empty border so bilinear sampling never picks up a neighbour.
            std::vector<std::uint8_t> buf(std::size_t(w + 2) * (h + 2), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) buf[std::size_t(y + 1) * (w + 2) + x + 1] = alphaAt(left + x, top + y);
            glBindTexture(GL_TEXTURE_2D, tex_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w + 2, h + 2, GL_RED, GL_UNSIGNED_BYTE, buf.data());
            g.width = w + 2;
            g.height = h + 2;
            g.offsetX = std::min(0, minx) + left - 1;
            g.offsetY = top - 1;
            g.u0 = float(ax) / kSize;
            g.v0 = float(ay) / kSize;
            g.u1 = float(ax + w + 2) / kSize;
            g.v1 = float(ay + h + 2) / kSize;
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::gl

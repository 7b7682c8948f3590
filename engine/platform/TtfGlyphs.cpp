/*
 * Turns single characters into alpha bitmaps and spacing numbers through SDL2_ttf, from a regular
 * and a bold DejaVu face. Each query looks up its font by weight and pixel size in a shared cache,
 * which opens files on first use. Rendering then takes the glyph's metrics, rasterises it and
 * crops it to its ink. If the library or the regular face fails to load, queries return plain
 * fallbacks instead of touching a font.
 */
#include "engine/platform/TtfGlyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>

#ifndef QV_FONT_DIR
#define QV_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

#include "engine/core/Log.h"

namespace engine::platform {

namespace {

class TtfGlyphs final : public GlyphSource {
public:
    TtfGlyphs() : regular_(QV_FONT_DIR "/DejaVuSans.ttf"), bold_(QV_FONT_DIR "/DejaVuSans-Bold.ttf") {
        if (TTF_Init() != 0) {
            log::warn("text disabled: {}", TTF_GetError());
            return;
        }
        ttf_ = true;
        // Only the regular face is probed; a missing bold one leaves this true and makes bold
        // queries take their own null-font paths.
        ok_ = font(false, 16) != nullptr;
    }
    ~TtfGlyphs() override {
        // Fonts must be closed while the library is still up, so this comes before TTF_Quit.
        closeAll();
        if (ttf_) TTF_Quit();
    }
    TtfGlyphs(const TtfGlyphs&) = delete;
    TtfGlyphs& operator=(const TtfGlyphs&) = delete;

    bool ready() override { return ok_; }

    FontMetrics metrics(bool bold, int px) override {
        TTF_Font* f = ok_ ? font(bold, px) : nullptr;
        if (!f) return {px, px};
        return {TTF_FontLineSkip(f), TTF_FontAscent(f)};
    }

    int kerning(bool bold, int px, char32_t prev, char32_t cp) override {
        TTF_Font* f = ok_ ? font(bold, px) : nullptr;
        return f ? TTF_GetFontKerningSizeGlyphs32(f, prev, cp) : 0;
    }

    bool render(bool bold, int px, char32_t cp, GlyphImage& out) override {
        TTF_Font* f = ok_ ? font(bold, px) : nullptr;
        if (!f) return false;
        // The substitute replaces cp before measuring, so advance and bitmap belong to the same
        // glyph.
        if (!TTF_GlyphIsProvided32(f, cp)) cp = TTF_GlyphIsProvided32(f, 0xFFFD) ? 0xFFFD : U'?';
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return false;
        out = GlyphImage{};
        out.advance = adv;
        // A blank glyph still succeeds: it has an advance but no pixels.
        if (cp == U' ' || maxx <= minx) return true;
        SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
        if (!s) return true;
        crop(*s, std::min(0, minx), out);
        SDL_FreeSurface(s);
        return true;
    }

private:
    // The surface starts at the pen (or at the ink when it reaches left of it) and at the line
    // top; only the inked box is kept, to save atlas room.
    static void crop(SDL_Surface& s, int penShift, GlyphImage& out) {
        SDL_LockSurface(&s);
        auto alphaAt = [&s](int x, int y) {
            return static_cast<std::uint8_t>(
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch)[x] >> 24);
        };
        // Inverted bounds mean no ink found yet; a fully transparent surface keeps right at -1 and
        // leaves out without a bitmap. Ink in columns 2 to 6 gives width 5, and with penShift -1 a
        // left of 1.
        int left = s.w, right = -1, top = s.h, bottom = -1;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                if (alphaAt(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right >= left) {
            out.width = right - left + 1;
            out.height = bottom - top + 1;
            out.left = penShift + left;
            out.top = top;
            out.alpha.resize(std::size_t(out.width) * out.height);
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                    out.alpha[std::size_t(y) * out.width + x] = alphaAt(left + x, top + y);
        }
        SDL_UnlockSurface(&s);
    }

    void closeAll() {
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();
    }

    // The pointer holds only until the next call, which may close every cached font: with 49
    // entries, a new key empties the map first.
    TTF_Font* font(bool bold, int px) {
        auto key = std::make_pair(bold, px);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        // A window dragged through many sizes opens a font per size; keep the set bounded.
        if (fonts_.size() > 48) closeAll();
        TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), px);
        if (!f) log::warn("font {}: {}", bold ? bold_ : regular_, TTF_GetError());
        else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // A failed open is stored as null too, so it isn't retried or logged again until the cache
        // is emptied.
        fonts_[key] = f;
        return f;
    }

    bool ttf_ = false;
    bool ok_ = false;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::string regular_, bold_;
};

}  // namespace

std::unique_ptr<GlyphSource> openTtfGlyphs() { return std::make_unique<TtfGlyphs>(); }

}  // namespace engine::platform

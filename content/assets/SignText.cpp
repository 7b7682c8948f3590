/*
 * Turns a string into pixels on a texture, but only when the texture is first needed: repaintSign
 * stores a closure, and paintNow does the work once that runs. Painting fills the board, decodes
 * the UTF-8 text, searches for a font size that fits, then blends glyph after glyph along a moving
 * pen. The glyph source is shared by all signs and looked up at painting time, so one installed
 * after a sign was made still serves it.
 */
#include "content/assets/SignText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/assets/Textures.h"

namespace content {

namespace {

std::shared_ptr<engine::GlyphSource>& installed() {
    static std::shared_ptr<engine::GlyphSource> glyphs;
    return glyphs;
}

// Bad bytes become U+FFFD, which the glyph source draws as its replacement mark.
std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that can't start one,
        // such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The shift masks off the length bits. For C3 A9, 0x7F >> 2 leaves 3, and the loop makes
        // (3 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : char32_t(0xFFFD));
        // A bad sequence skips just one byte, so decoding always advances and can pick up a good
        // character right after it.
        i += ok ? std::size_t(len) : 1;
    }
    return out;
}

struct Line {
    int px = 0;
    int width = 0;
    engine::FontMetrics metrics;
};

// Must add kerning and advances exactly as paintNow moves its pen, or lines end up off centre.
int lineWidth(engine::GlyphSource& g, bool bold, int px, const std::vector<char32_t>& cps) {
    int w = 0;
    engine::GlyphImage img;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (i > 0) w += g.kerning(bold, px, cps[i - 1], cps[i]);
        if (g.render(bold, px, cps[i], img)) w += img.advance;
    }
    return w;
}

// The largest size whose line fits the board; glyphs below 6 px are unreadable, so that is the floor.
Line fit(engine::GlyphSource& g, bool bold, int boxW, int boxH, const std::vector<char32_t>& cps) {
    Line l;
    l.px = std::max(6, boxH);
    for (;;) {
        l.metrics = g.metrics(bold, l.px);
        l.width = lineWidth(g, bold, l.px, cps);
        if (l.px <= 6 || (l.width <= boxW && l.metrics.lineSkip <= boxH + boxH / 4)) return l;
        // Too wide a line shrinks in proportion: 40 px and 200 wide for a box of 100 tries 20
        // next. If just the height is over, it drops by one pixel.
        int next = l.width > boxW ? int(float(l.px) * float(boxW) / float(l.width)) : l.px - 1;
        // Each pass loses at least one pixel down to the floor of 6, so the search ends.
        l.px = std::max(6, std::min(next, l.px - 1));
    }
}

void fill(engine::Texture& tex, glm::vec4 c) {
    const std::uint8_t b[4] = {channelByte(c[0]), channelByte(c[1]), channelByte(c[2]), channelByte(c[3])};
    for (std::size_t p = 0; p + 3 < tex.rgba.size(); p += 4)
        for (int k = 0; k < 4; ++k) tex.rgba[p + k] = b[k];
}

// Ink never crosses the margin: a name too long even at the smallest size is cut there.
void blendGlyph(engine::Texture& tex, const engine::GlyphImage& img, int x0, int y0, glm::vec4 ink, int margin) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int tx = x0 + x, ty = y0 + y;
            // The sides stop at the margin, but top and bottom only at the board's edge. This test
            // also keeps the index below inside the buffer.
            if (tx < margin || ty < 0 || tx >= tex.width - margin || ty >= tex.height) continue;
            float a = ink.a * float(img.alpha[std::size_t(y) * img.width + x]) / 255.0f;
            std::uint8_t* p = &tex.rgba[(std::size_t(ty) * tex.width + tx) * 4];
            for (int k = 0; k < 3; ++k) p[k] = roundToByte(glm::mix(float(p[k]), ink[k] * 255.0f, a));
            // Alpha can only rise: ink shows on a transparent board, and an opaque board stays
            // opaque.
            p[3] = roundToByte(std::max(float(p[3]), a * 255.0f));
        }
}

}  // namespace

void setSignGlyphs(std::shared_ptr<engine::GlyphSource> glyphs) { installed() = std::move(glyphs); }

engine::GlyphSource* signGlyphs() { return installed().get(); }

namespace {
void paintNow(engine::Texture& tex, const std::string& text, const SignStyle& style) {
    tex.rgba.assign(std::size_t(std::max(0, tex.width)) * std::max(0, tex.height) * 4, 0);
    fill(tex, style.board);
    engine::GlyphSource* g = signGlyphs();
    std::vector<char32_t> cps = codePoints(text);
    int boxW = tex.width - 2 * style.margin, boxH = tex.height - 2 * style.margin;
    // The board is already filled by now, so without glyphs, text or room the sign is still a
    // plain board.
    if (!g || !g->ready() || cps.empty() || boxW <= 0 || boxH <= 0) return;
    Line l = fit(*g, style.bold, boxW, boxH, cps);
    // A line wider than the box starts at the margin, so it loses its end rather than both ends.
    int pen = style.margin + std::max(0, (boxW - l.width) / 2);
    int top = (tex.height - l.metrics.lineSkip) / 2;
    engine::GlyphImage img;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (i > 0) pen += g->kerning(style.bold, l.px, cps[i - 1], cps[i]);
        if (!g->render(style.bold, l.px, cps[i], img)) continue;
        // A glyph without pixels draws nothing but still advances the pen below.
        if (img.width > 0 && img.alpha.size() >= std::size_t(img.width) * img.height)
            blendGlyph(tex, img, pen + img.left, top + img.top, style.ink, style.margin);
        pen += img.advance;
    }
}
}  // namespace

void repaintSign(engine::Texture& tex, const std::string& text, const SignStyle& style) {
    // Painted when first drawn: a run without a window, or a board repainted before it shows
    // again, paints nothing.
    ++tex.version;
    // Text and style are copied because the closure runs after this call has returned. Assigning
    // it replaces a pending one, so only the latest words get painted.
    tex.paintLater = [text, style](engine::Texture& t) { paintNow(t, text, style); };
}

std::shared_ptr<engine::Texture> paintSign(const std::string& text, int w, int h, const SignStyle& style) {
    auto t = std::make_shared<engine::Texture>();
    t->name = "sign";
    // At least one pixel each way, even for a zero or negative size.
    t->width = std::max(1, w);
    t->height = std::max(1, h);
    t->repeat = false;
    repaintSign(*t, text, style);
    t->version = 1;
    return t;
}

}  // namespace content

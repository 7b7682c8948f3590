/*
 * Turns UTF-8 text into code points and keeps rendered glyphs in one 2048 by 2048 single-channel
 * texture, filled shelf by shelf. A lookup tries the map first; a miss renders the glyph through
 * source_, gets a cell from place() and uploads the pixels with a border. When no cell is left,
 * full_ blocks new glyphs while cached ones still work. beginFrame() then empties the atlas, so it
 * belongs before a frame's first lookup.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>

namespace engine::gl {

std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead. For E2 82 AC the length is 3 and cp goes 0x2, 0x82, 0x20AC.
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
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still decoded.
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

GlyphAtlas::GlyphAtlas(std::unique_ptr<GlyphSource> source) : source_(std::move(source)) {
    // With ok_ left false, glyph() returns null, metrics() falls back to px for both values and
    // kerning() to 0.
    if (!source_ || !source_->ready()) return;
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
}

GlyphAtlas::~GlyphAtlas() {
    if (tex_) glDeleteTextures(1, &tex_);
}

FontMetrics GlyphAtlas::metrics(bool bold, int px) { return ok_ ? source_->metrics(bold, px) : FontMetrics{px, px}; }

int GlyphAtlas::kerning(bool bold, int px, char32_t prev, char32_t cp) {
    return ok_ ? source_->kerning(bold, px, prev, cp) : 0;
}

void GlyphAtlas::reset() {
    glyphs_.clear();
    // The texture keeps its old pixels; each later upload overwrites its whole cell, border
    // included.
    shelfX_ = shelfY_ = shelfH_ = 0;
    full_ = false;
}

void GlyphAtlas::beginFrame() {
    if (full_) reset();
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w > kSize || h > kSize) return false;
    // A full row closes the shelf: the next one starts below its tallest cell plus a one-pixel
    // gap.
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
    // Bit 0 holds bold, bits 1 to 23 the pixel size and the code point starts at bit 24, so the
    // three never overlap.
    std::uint64_t key = (std::uint64_t(cp) << 24) | (std::uint64_t(px & 0x7FFFFF) << 1) | (bold ? 1 : 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;
    GlyphImage img;
    if (!source_->render(bold, px, cp, img)) return nullptr;
    Glyph g;
    g.advance = img.advance;
    // A glyph without ink, such as a space, takes no cell and is cached for its advance alone.
    if (img.width > 0 && img.height > 0) {
        const int w = img.width, h = img.height;
        int ax = 0, ay = 0;
        if (!place(w + 2, h + 2, ax, ay)) {
            full_ = true;
            return nullptr;
        }
        // One pixel of empty border so bilinear sampling never picks up a neighbour.
        std::vector<std::uint8_t> buf(std::size_t(w + 2) * (h + 2), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) buf[std::size_t(y + 1) * (w + 2) + x + 1] = img.alpha[std::size_t(y) * w + x];
        glBindTexture(GL_TEXTURE_2D, tex_);
        // Rows are w + 2 bytes long; the default alignment of 4 would skew an 11-byte row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w + 2, h + 2, GL_RED, GL_UNSIGNED_BYTE, buf.data());
        g.width = w + 2;
        g.height = h + 2;
        g.offsetX = img.left - 1;
        g.offsetY = img.top - 1;
        g.u0 = float(ax) / kSize;
        g.v0 = float(ay) / kSize;
        g.u1 = float(ax + w + 2) / kSize;
        g.v1 = float(ay + h + 2) / kSize;
    }
    // Map nodes do not move on rehash, so the pointer stays valid until reset() clears the map.
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::gl

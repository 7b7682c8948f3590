// Words painted into a texture: station names on shelters, the destination display on a bus.
#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/GlyphSource.h"
#include "engine/render/Render.h"

namespace content {

// The letters signs are painted with. The app installs one when a window opens; without one
// (headless runs, tests) a sign is a plain board, so nothing that reads its text depends on it.
void setSignGlyphs(std::shared_ptr<engine::GlyphSource> glyphs);
engine::GlyphSource* signGlyphs();

struct SignStyle {
    glm::vec4 ink{1.0f};
    glm::vec4 board{0.08f, 0.08f, 0.1f, 1.0f};
    bool bold = true;
    int margin = 3;  // pixels kept clear on every side
};

// A w x h board with `text` on one line, centred and shrunk until it fits.
std::shared_ptr<engine::Texture> paintSign(const std::string& text, int w, int h, const SignStyle& style = {});
// Paints `text` over an existing board in place (same id, next version): a display whose words
// change keeps its texture and material.
void repaintSign(engine::Texture& tex, const std::string& text, const SignStyle& style = {});

}  // namespace content
